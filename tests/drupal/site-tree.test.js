// The page code with the module: the Drupal menu's tree from drupalSettings,
// the block that the module marks, however late it comes, the designed menu
// in the block's place, the block hidden whatever the theme says and again
// when Drupal renders it anew, and the switch to the site's block on small
// screens.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { loadSitePage, demoScript, fixture, menuTree, noBinary, siteMenu, MENU_STYLES, siteSettings } = require("./harness.js");

const settle = () => new Promise(setImmediate);
const MODULE = { "drupal-menu": "main" };
const MARKER = "[data-zopdrupal-site-menu]";
const PLACEHOLDER = "<span data-big-pipe-placeholder-id=\"callback=menu_block&amp;args=main\"></span>";
// A menu block as the module marks it.
const marked = (markup, menu = "main") => markup.replace("<nav ", `<nav data-zopdrupal-site-menu="${menu}" `);
// A marked block whose markup holds one link: where the tree is read, its
// other links come from the tree.
const HOME_ONLY = marked("<nav id=\"block-olivero-main-menu\" aria-labelledby=\"main-heading\"><h2 id=\"main-heading\" " +
  "class=\"visually-hidden\">Main navigation</h2><ul><li><a href=\"/\">Home</a></li></ul></nav>");

function hiddenForGood(e) {
  return e.hidden && e.style.getPropertyValue("display") === "none" && e.style.getPropertyPriority("display") === "important";
}

const productions = (page) => page.callsOf("zopCreateMenu").length;
const places = (page) => page.document.querySelectorAll("[data-zop-menu-place]");
const drawn = (page) => page.document.querySelector("[data-test-drawn]");

function modulePage(options) {
  return loadSitePage({ script: demoScript("menu"), attributes: MODULE, drupal: true, engine: "drawing", readyState: "interactive", ...options });
}

test("the tree from drupalSettings gives the links, drawn in the marked block's place", { skip: noBinary }, () => {
  const page = modulePage({ site: `<header id="header">${HOME_ONLY}<p>after</p></header>`, settings: siteSettings() });
  page.attach();
  assert.equal(productions(page), 1);
  assert.deepEqual(menuTree(page.context.drupalgroup), siteMenu(MENU_STYLES));
  const [place] = places(page);
  const block = page.document.querySelector(MARKER);
  assert.equal(places(page).length, 1);
  assert.deepEqual(place.parentNode.children.map((e) => e.tagName), ["DIV", "NAV", "P"], "the place stands before the block");
  assert.equal(place.getAttribute("data-zop-menu-label"), "Main navigation");
  assert.equal(drawn(page).parentNode, place);
  assert.equal(hiddenForGood(block), true);
  assert.equal(place.hidden, false);
  assert.deepEqual([page.warnings, page.scriptErrors], [[], []]);
});

test("a tree value of the wrong kind is left out; settings without the menu's tree leave the markup read", { skip: noBinary }, () => {
  const links = [{ title: 5, url: "/five" }, { title: " \u00a0 " }, "Text", null, [],
    { title: "Ok", url: {}, description: 3, target: ["_blank"], children: "none" },
    { title: "Parent", url: "/p", description: "Tip", target: "_top", children: [{ title: "Child", url: "/p/c", children: [] }] }];
  const page = modulePage({ site: HOME_ONLY, settings: siteSettings(links) });
  page.attach();
  const style = (level) => MENU_STYLES[level];
  assert.deepEqual(menuTree(page.context.drupalgroup).slice(-2), [
    { text: "Ok", style: style(0) },
    { text: "Parent", style: style(0), url: "/p", tooltip: "Tip", targetframe: "_top",
      group: { style: MENU_STYLES[1], items: [{ text: "Child", style: MENU_STYLES[2], url: "/p/c" }] } },
  ]);
  for (const settings of [siteSettings(undefined, "footer"), { zopDrupal: { siteMenus: { main: { links: "x" } } } },
    { zopDrupal: "main" }, { zopDrupal: { siteMenus: { main: { links: { length: 1, 0: { title: "Fake" } } } } } }]) {
    const fromMarkup = modulePage({ site: HOME_ONLY, settings });
    fromMarkup.attach();
    assert.deepEqual(menuTree(fromMarkup.context.drupalgroup).slice(-1).map((item) => item.text), ["Home"], JSON.stringify(settings));
    assert.equal(hiddenForGood(fromMarkup.document.querySelector(MARKER)), true);
  }
});

test("waits for the marked block while BigPipe's placeholders are pending, and not longer", { skip: noBinary }, async () => {
  const block = marked(fixture("claro.html"));
  // Each case: the page's settings and steps, with the productions and
  // places expected after each; then whether the menu has the site's links.
  const cases = [
    { name: "the block and its settings through BigPipe", settings: {},
      steps: [[(p) => p.attach(), 0, 0],
        [(p) => { p.mergeSettings(siteSettings()); p.document.replace("[data-big-pipe-placeholder-id]", block); p.attach(); }, 1, 1]] },
    { name: "a tree at page level, the block not placed: produced once BigPipe is done", settings: siteSettings(),
      steps: [[(p) => p.attach(), 0, 0], [(p) => { p.document.replace("[data-big-pipe-placeholder-id]", "<p>Hello</p>"); p.attach(); }, 1, 0]] },
    { name: "a placeholder that turns out empty, without an attach", settings: siteSettings(),
      steps: [[(p) => p.attach(), 0, 0], [(p) => p.document.replace("[data-big-pipe-placeholder-id]", ""), 1, 0]] },
    { name: "a tree at page level and nothing pending: at once", settings: siteSettings(), site: "<p>text</p>",
      steps: [[(p) => p.attach(), 1, 0]] },
  ];
  for (const c of cases) {
    const page = modulePage({ site: `<main id="content">${c.site || PLACEHOLDER}</main>`, settings: c.settings });
    for (const [k, [step, count, placeCount]] of c.steps.entries()) {
      step(page);
      await settle();
      assert.deepEqual([productions(page), places(page).length], [count, placeCount], `${c.name}, step ${k}`);
    }
    assert.equal(page.callsOf("addItem").some((call) => call.args[7] === "/archive"), true, c.name);
    const marker = page.document.querySelector(MARKER);
    if (marker) assert.equal(hiddenForGood(marker), true, c.name);
    else assert.equal(page.document.body.firstChild.firstChild, drawn(page), `${c.name}: drawn where the engine puts it`);
    assert.deepEqual([page.warnings, page.scriptErrors], [[], []], c.name);
  }
});

test("a block that Drupal renders again stays hidden", { skip: noBinary }, async () => {
  const claro = fixture("claro.html");
  const cases = [
    { name: "marked by the module", site: marked(claro), attributes: MODULE, settings: siteSettings(), selector: MARKER, again: marked(claro) },
    { name: "named by a selector", site: claro, attributes: { "menu-block": "#block-claro-main-menu" }, selector: "#block-claro-main-menu", again: claro },
    { name: "found as the main menu's", site: claro, attributes: {}, selector: "#block-claro-main-menu", again: claro },
  ];
  for (const c of cases) {
    for (const attach of [true, false]) {
      const page = loadSitePage({ script: demoScript("menu"), site: `<div id="region">${c.site}</div>`, attributes: c.attributes,
        settings: c.settings, drupal: true, readyState: "interactive" });
      page.attach();
      page.document.replace(c.selector, c.again);
      if (attach) page.attach();
      await settle();
      const copies = page.document.querySelectorAll(c.selector);
      assert.equal(copies.length, 1, c.name);
      assert.notEqual(copies[0].parentNode, null);
      assert.equal(hiddenForGood(copies[0]), true, `${c.name}, ${attach ? "with" : "without"} an attach`);
      assert.equal(productions(page), 1);
    }
  }
});

test("below the switch's width the site's block shows instead, both ways", { skip: noBinary }, () => {
  for (const elsewhere of [false, true]) {
    const page = modulePage({ site: marked(fixture("claro.html")), settings: siteSettings(),
      attributes: { ...MODULE, "site-menu-below": "800" }, width: 500, readyState: "loading" });
    page.run(`zopDrawElsewhere = ${elsewhere}`);
    page.document.finishParsing();
    page.attach();
    const block = page.document.querySelector(MARKER);
    const [place] = places(page);
    const designed = elsewhere ? [place, drawn(page)] : [place];
    const shown = () => [block, ...designed].map((e) => !hiddenForGood(e));
    assert.equal(drawn(page).parentNode === place, !elsewhere);
    assert.deepEqual(shown(), [true, ...designed.map(() => false)], "narrow");
    page.setViewportWidth(800);
    assert.deepEqual(shown(), [false, ...designed.map(() => true)], "wide");
    assert.equal(drawn(page).style.getPropertyValue("display"), "", "the engine's own display kept");
    page.setViewportWidth(799);
    assert.deepEqual(shown(), [true, ...designed.map(() => false)], "narrow again");
  }
});
