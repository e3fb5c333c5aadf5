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
