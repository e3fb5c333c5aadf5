// What the page's content cannot do to the menu: ids that browsers make
// globals, the page code loaded twice, a page without the engine or the
// runtime library.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { loadSitePage, demoScript, fixture, menuTree, noBinary, siteMenu, MENU_STYLES, TEMPLATE_STYLES } = require("./harness.js");

const productions = (page) => page.callsOf("zopCreateMenu").length;
const CLOBBERING = fixture("clobbering-ids.html");
const SITE = CLOBBERING + fixture("claro.html");
// The produced menu's items but the designed ones.
const siteItems = (page) => menuTree(page.context.drupalgroup instanceof page.context.Menu ? page.context.drupalgroup : page.context.demo)
  .filter((item) => item.style !== "demo_main_item_style");

test("ids in the page do not change the mode, the level, the menu or Drupal", { skip: noBinary }, () => {
  const cases = [
    { name: "menu only, an element IRP and drupallevel", script: demoScript("menu"), items: siteMenu(MENU_STYLES) },
    { name: "template: the script's IRP wins over the element", script: demoScript("template"),
      items: siteMenu(TEMPLATE_STYLES), check: (p) => assert.equal(p.context.IRP.constructor, p.context.Item) },
    { name: "no drupalgroup in the script, an element drupalgroup: the named menu alone", script: demoScript("complete"),
      attributes: { menu: "demo" }, items: [], blockShown: true },
    { name: "no drupalgroup and no menu named: nothing, and why", script: demoScript("complete"), productions: 0,
      warning: /the script has no drupalgroup/, blockShown: true },
    { name: "the module's menu named, an element drupalSettings: the markup read", script: demoScript("menu"),
      attributes: { "drupal-menu": "main" }, items: siteMenu(MENU_STYLES) },
  ];
  for (const c of cases) {
    const page = loadSitePage({ script: c.script, site: SITE, attributes: c.attributes, namedElements: true, readyState: "interactive" });
    assert.equal(typeof page.context.Drupal, "object", "the element is there as a global");
    assert.equal(productions(page), c.productions === undefined ? 1 : c.productions, c.name);
    if (c.items) assert.deepEqual(siteItems(page).filter((item) => c.items.some((i) => i.text === item.text)), c.items, c.name);
    if (c.check) c.check(page);
    assert.equal(page.document.querySelector("nav").hidden, !c.blockShown, c.name);
    assert.deepEqual(page.warnings.map((w) => c.warning && c.warning.test(w)), c.warning ? [true] : [], c.name);
    assert.deepEqual(page.scriptErrors, [], c.name);
  }
});

test("loaded twice, the page code produces once", { skip: noBinary }, () => {
  const cases = [
    { name: "without Drupal, parsed", load: { readyState: "interactive" } },
    { name: "without Drupal, while parsed", load: {}, then: (p) => p.document.finishParsing() },
    { name: "with Drupal, loaded late", load: { drupal: true, readyState: "complete" }, then: (p) => p.attach() },
    { name: "with the module's tree", load: { drupal: true, readyState: "interactive", attributes: { "drupal-menu": "main" } },
      then: (p) => p.attach() },
  ];
  for (const c of cases) {
    const page = loadSitePage({ script: demoScript("menu"), site: fixture("claro.html"), engine: "drawing", pageCodeRuns: 2, ...c.load });
    if (c.then) c.then(page);
    assert.equal(productions(page), 1, c.name);
    assert.equal(page.document.querySelectorAll("[data-zop-menu-place]").length, 1, c.name);
    assert.equal(menuTree(page.context.drupalgroup).length, siteMenu(MENU_STYLES).length, `${c.name}: the links added once`);
    assert.deepEqual([page.warnings, page.scriptErrors], [[], []], c.name);
  }
});

test("without the engine or the runtime library: a warning that names what is missing, the site's menu left shown", { skip: noBinary }, () => {
  const cases = [
    { name: "no engine", load: { engine: "none" }, warning: "the menu engine is not loaded (no zopCreateCSS, zopCreateMenu): nothing produced" },
    { name: "no runtime library", load: { files: { runtime: "" } },
      warning: "the runtime library is not loaded (no ProduceMenu, Menu, Submenu, Item): nothing produced" },
    { name: "neither, and elements named as their functions", load: { engine: "none", files: { runtime: "" }, namedElements: true },
      warning: "the runtime library is not loaded (no ProduceMenu, Menu, Submenu, Item): nothing produced" },
  ];
  for (const c of cases) {
    const page = loadSitePage({ script: demoScript("menu"), site: `<a id="ProduceMenu"></a><a id="zopCreateMenu"></a><a id="Item"></a>${fixture("claro.html")}`,
      readyState: "interactive", ...c.load });
    assert.deepEqual(page.warnings, [`zopDrupal: ${c.warning}`], c.name);
    assert.equal(page.document.querySelector("nav").hidden, false, c.name);
    assert.deepEqual(page.document.querySelectorAll("[data-zop-menu-place]"), [], c.name);
    assert.equal(page.scriptErrors.some((e) => e.startsWith("zopDrupalSite.js")), false, c.name);
  }
});
