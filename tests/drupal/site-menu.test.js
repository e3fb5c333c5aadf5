// The page code on the markup of each family of Drupal's core menu
// templates and on the demo's scripts in every mode: which links become
// items, in which order and nesting, with which values and resolved styles.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { loadSitePage, demoScript, fixture, menuTree, noBinary, siteMenu, MENU_STYLES, TEMPLATE_STYLES } = require("./harness.js");

const FAMILIES = {
  "system and Stable 9": "system.html",
  "starterkit and Claro": "claro.html",
  "Olivero": "olivero.html",
  "Olivero's primary navigation": "olivero-primary.html",
};

// The demo's designed items of complete mode (those without a DrupalID).
const DESIGNED = ["Home", "About us", "Services", "Contact"];

function produced(page) {
  assert.equal(page.callsOf("zopCreateMenu").length, 1, "one menu made");
  assert.equal(page.callsOf("buildMenu").length, 1, "built once");
  return menuTree(page.context.drupalgroup || page.context.demo);
}

// Whether the site's menu block is hidden whatever the theme's CSS says.
function blockHidden(page, selector = "nav") {
  const block = page.document.querySelector(selector);
  return block.hidden && block.style.getPropertyValue("display") === "none" && block.style.getPropertyPriority("display") === "important";
}

test("each markup family gives the same items, and its block is hidden after production", { skip: noBinary }, () => {
  for (const [family, file] of Object.entries(FAMILIES)) {
    const page = loadSitePage({ script: demoScript("menu"), site: fixture(file), readyState: "interactive" });
    assert.deepEqual(produced(page), siteMenu(MENU_STYLES), family);
    assert.equal(blockHidden(page), true, family);
    assert.equal(page.document.querySelector("nav ul").hidden, false, family);
    assert.deepEqual(page.warnings, [], family);
    // The engine shows the escaped text, in all three states.
    const faq = page.callsOf("addItem").find((c) => c.args[7] === "#faq");
    assert.deepEqual(Array.from(faq.args.slice(3, 6), (t) => t.trim()), Array(3).fill(siteMenu(MENU_STYLES)[3].text), family);
    assert.equal(faq.args[17], 1, `${family}: the text is given as markup`);
  }
});

test("the modes place the links with their styles", { skip: noBinary }, async (t) => {
  const site = fixture("claro.html");
  const top = (tree) => tree.map((item) => item.text);
  await t.test("template: in front of the hidden representative item, with the template styles", () => {
    const page = loadSitePage({ script: demoScript("template"), site, readyState: "interactive" });
    const tree = produced(page);
    const items = [...page.context.drupalgroup.items];
    const at = items.indexOf(page.context.IRP);
    assert.deepEqual(items.slice(at - 6, at).map((item) => item.text0), top(siteMenu(TEMPLATE_STYLES)));
    assert.deepEqual(tree.filter((item) => item.style === "IRP_itemstyle" || item.style === "GRP_groupstyle"),
      siteMenu(TEMPLATE_STYLES));
    assert.deepEqual(top(tree.slice(0, 1)), ["Home"], "the designed items keep their places");
  });
  await t.test("complete: after the designed items, a link to a designed item's URL left out", () => {
    const page = loadSitePage({ script: demoScript("complete", "--full-item-no", "-1"), site, readyState: "interactive" });
    const tree = produced(page);
    const expected = siteMenu(MENU_STYLES).filter((item) => !["/", "/about"].includes(item.url));
    assert.deepEqual(top(tree), [...DESIGNED, ...top(expected)]);
    assert.deepEqual(tree.slice(DESIGNED.length), expected);
    assert.equal(blockHidden(page), true);
  });
  await t.test("complete without drupalgroup: the named menu alone, the site's block left shown", () => {
    const script = demoScript("complete");
    const page = loadSitePage({ script, site, attributes: { menu: "demo" }, readyState: "interactive" });
    assert.deepEqual(top(produced(page)), DESIGNED);
    assert.equal(page.document.querySelector("nav").hidden, false);
    assert.deepEqual(page.warnings, []);
  });
  await t.test("complete without drupalgroup or a menu name: nothing produced, and why", () => {
    for (const attributes of [{}, { menu: "nosuchmenu" }, { menu: "toString" }]) {
      const page = loadSitePage({ script: demoScript("complete"), site, attributes, readyState: "interactive" });
      assert.equal(page.callsOf("zopCreateMenu").length, 0);
      assert.equal(page.warnings.length, 1);
      assert.match(page.warnings[0], attributes.menu ? /names no menu of the script: / : /no drupalgroup/);
    }
  });
});

test("deep nesting keeps its depth and the deeper styles", { skip: noBinary }, () => {
  const depth = 40;
  let markup = "";
  for (let k = depth - 1; k >= 0; k--) markup = `<ul><li><a href="/l${k}">Level ${k}</a>${markup}</li></ul>`;
  const page = loadSitePage({ script: demoScript("menu"), site: `<nav id="block-main">${markup}</nav>`, readyState: "interactive" });
  const seen = [];
  for (let items = produced(page), k = 0; items; k++) {
    assert.equal(items.length, 1);
    seen.push([items[0].text, items[0].style, items[0].group && items[0].group.style]);
    items = items[0].group && items[0].group.items;
  }
  assert.equal(seen.length, depth);
  assert.deepEqual(seen.slice(0, 3), [["Level 0", "main_item_style", "sub_group_style"],
    ["Level 1", "sub_item_style", "sub_group_plus_style"], ["Level 2", "sub_item_plus_style", "sub_group_plus_style"]]);
  assert.deepEqual(seen[depth - 1], [`Level ${depth - 1}`, "sub_item_plus_style", undefined]);
});

test("the menu block: the one the page code's element names (found when aggregated too), else the first menu block with a list", { skip: noBinary }, () => {
  const other = "<nav id=\"block-account\"><ul><li><a href=\"/user\">My account</a></li></ul></nav>";
  const cases = [
    { site: "<nav id=\"block-empty\"></nav><div id=\"block-x\"><ul><li><a href=\"/no\">No</a></li></ul></div>" + other, texts: ["My account"] },
    { site: other + fixture("system.html"), attributes: { "menu-block": "#block-stark-main-menu" }, texts: ["Home"] },
    { site: other + fixture("system.html"), attributes: { "menu-block": "#block-stark-main-menu" }, aggregated: true, texts: ["Home"] },
    { site: "<p>No menu here.</p>", texts: [] },
  ];
  for (const c of cases) {
    const page = loadSitePage({ script: demoScript("menu"), site: c.site, attributes: c.attributes,
      aggregated: c.aggregated, readyState: "interactive" });
    assert.deepEqual(produced(page).slice(0, 1).map((item) => item.text), c.texts, c.site);
  }
});

// The texts of the produced menu's top items.
const topTexts = (page) => menuTree(page.context.drupalgroup).map((item) => item.text);
const ACCOUNT = "<nav role=\"navigation\" id=\"block-account\"><ul><li><a href=\"/user\">My account</a></li></ul></nav>";
const MAIN_LINKS = "<ul><li><a href=\"/\">Home</a></li><li><a href=\"/archive\">Archive</a></li></ul>";

test("without a selector, the main menu's block is preferred over other menu blocks", { skip: noBinary }, () => {
  const cases = [
    { name: "Olivero: account and social menus first", site: fixture("account-before-main.html"), texts: ["Home", "Archive"] },
    { name: "a main menu block that is no nav", site: `${ACCOUNT}<div id="block-mytheme-mainnavigation" class="block block-menu">${MAIN_LINKS}</div>`,
      texts: ["Home", "Archive"] },
    { name: "named by its heading", site: `${ACCOUNT}<nav id="block-menu-1" aria-labelledby="h1"><h2 id="h1">Main navigation</h2>${MAIN_LINKS}</nav>`,
      texts: ["Home", "Archive"] },
    { name: "named by its class", site: `${ACCOUNT}<nav id="block-x" class="block menu--main">${MAIN_LINKS}</nav>`, texts: ["Home", "Archive"] },
    { name: "no main menu: the first menu block with a list", site: `<nav id="block-empty"></nav><div id="x">${MAIN_LINKS}</div>${ACCOUNT}`,
      texts: ["My account"] },
  ];
  for (const c of cases) {
    const page = loadSitePage({ script: demoScript("menu"), site: c.site, readyState: "interactive" });
    assert.deepEqual(topTexts(page), c.texts, c.name);
    assert.deepEqual(page.warnings, [], c.name);
  }
});

test("the main menu's block that BigPipe sends later is waited for, not the account menu taken", { skip: noBinary }, async () => {
  const page = loadSitePage({ script: demoScript("menu"), drupal: true, readyState: "interactive",
    site: `${ACCOUNT}<span data-big-pipe-placeholder-id="main"></span>` });
  page.attach();
  assert.equal(page.callsOf("zopCreateMenu").length, 0);
  page.document.replace("[data-big-pipe-placeholder-id]", `<nav id="block-olivero-main-menu">${MAIN_LINKS}</nav>`);
  page.attach();
  assert.deepEqual(topTexts(page), ["Home", "Archive"]);
  assert.equal(page.document.querySelector("#block-account").hidden, false);
});

test("real markup: links wrapped in spans, no-break spaces, links named by an image, a label or a title", { skip: noBinary }, () => {
  const page = loadSitePage({ script: demoScript("menu"), site: fixture("wrapped-links.html"), readyState: "interactive" });
  const [top, group, sub] = MENU_STYLES;
  assert.deepEqual(produced(page), [
    { text: "News", style: top, url: "/news" },
    { text: "Shop", style: top, url: "/shop", tooltip: "Our shop", group: { style: group, items: [
      { text: "Books &amp; more", style: sub, url: "/shop/books" },
      { text: "Cart", style: sub, url: "/shop/cart" },
    ] } },
    { text: "Front page", style: top, url: "/" },
    { text: "Search the site", style: top, url: "/search" },
    { text: "News feed", style: top, url: "/feed", tooltip: "News feed" },
    { text: "Topics", style: top },
  ]);
  assert.deepEqual(page.warnings, []);
});

test("a selector may name the list itself; a block without a list is reported and left shown", { skip: noBinary }, () => {
  const claro = fixture("claro.html");
  for (const selector of ["#block-claro-main-menu > ul", "ul.menu"]) {
    const page = loadSitePage({ script: demoScript("menu"), site: claro, attributes: { "menu-block": selector }, readyState: "interactive" });
    assert.deepEqual(produced(page), siteMenu(MENU_STYLES), selector);
    assert.equal(page.document.querySelector("#block-claro-main-menu > ul").hidden, true, selector);
  }
  const cases = [
    { name: "named", site: `<div id="menu-here"><p>No list</p></div>${claro}`, attributes: { "menu-block": "#menu-here" }, block: "#menu-here",
      warning: /the site's menu block holds no list to read: #menu-here/ },
    { name: "found", site: `${ACCOUNT}<nav id="block-olivero-main-menu"><div><a href="/">Home</a></div></nav>`, block: "#block-olivero-main-menu",
      warning: /holds no list to read: #block-olivero-main-menu/ },
    { name: "marked by the module, without a tree", site: "<nav id=\"b\" data-zopdrupal-site-menu=\"main\"><p>Empty</p></nav>",
      attributes: { "drupal-menu": "main" }, block: "#b", warning: /holds no list to read: #b/ },
  ];
  for (const c of cases) {
    const page = loadSitePage({ script: demoScript("menu"), site: c.site, attributes: c.attributes, readyState: "interactive" });
    assert.equal(page.callsOf("zopCreateMenu").length, 1, c.name);
    assert.deepEqual(menuTree(page.context.drupalgroup), [], c.name);
    assert.equal(page.warnings.length, 1, c.name);
    assert.match(page.warnings[0], c.warning, c.name);
    assert.equal(page.document.querySelector(c.block).hidden, false, c.name);
  }
});
