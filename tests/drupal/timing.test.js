// When the page code produces: as a Drupal behavior, on DOMContentLoaded or
// at once, waiting for a menu block that comes later; always exactly once.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { loadSitePage, demoScript, fixture, noBinary } = require("./harness.js");

const BLOCK = "#block-stark-main-menu";
const productions = (page) => page.callsOf("zopCreateMenu").length;
const siteItems = (page) => page.callsOf("addItem").filter((c) => c.args[7] === "/archive").length;
// Lets mutation observers be told, as a browser does once a script is done.
const settle = () => new Promise(setImmediate);

test("produces once, at the first moment the page allows", { skip: noBinary }, async () => {
  // Each case: how the page is loaded, then steps with the productions and
  // site items expected after each.
  const cases = [
    { name: "without Drupal, while parsed: on DOMContentLoaded", load: {},
      steps: [[() => {}, 0], [(p) => p.document.finishParsing(), 1], [(p) => p.document.finishParsing(), 1]] },
    { name: "without Drupal, parsed already: at once", load: { readyState: "interactive" }, steps: [[() => {}, 1]] },
    { name: "Drupal: at the first attach, a second one does nothing", load: { drupal: true },
      steps: [[(p) => p.document.finishParsing(), 0], [(p) => p.attach(), 1], [(p) => p.attach(), 1]] },
    { name: "Drupal, loaded after the page was parsed: at once", load: { drupal: true, readyState: "complete" },
      steps: [[() => {}, 1], [(p) => p.attach(), 1]] },
    { name: "Drupal and a named block filled in later (BigPipe): at the attach that finds it",
      load: { drupal: true, site: "<main id=\"content\"></main>", attributes: { "menu-block": BLOCK } },
      steps: [[(p) => p.attach(), 0], [(p) => { p.document.insert("#content", fixture("system.html")); p.attach(); }, 1, 1],
        [(p) => p.attach(), 1, 1]] },
    { name: "Drupal and a named block that comes without an attach: when it comes",
      load: { drupal: true, site: "<main id=\"content\"></main>", attributes: { "menu-block": BLOCK } },
      steps: [[(p) => p.attach(), 0], [(p) => p.document.insert("#content", fixture("system.html")), 1, 1]] },
    { name: "without Drupal, a named block inserted later: when it comes",
      load: { site: "<main id=\"content\"></main>", attributes: { "menu-block": BLOCK } },
      steps: [[(p) => p.document.finishParsing(), 0], [(p) => p.document.insert("#content", "<p>news</p>"), 0],
        [(p) => p.document.insert("#content", fixture("system.html")), 1, 1],
        [(p) => p.document.insert("#content", "<p>more</p>"), 1, 1]] },
    { name: "a page without a menu block: the designed menu alone, once the page is parsed", load: { drupal: true, site: "<p>text</p>" },
      steps: [[(p) => p.attach(), 0], [(p) => p.document.finishParsing(), 1, 0]] },
  ];
  for (const c of cases) {
    const page = loadSitePage({ script: demoScript("template"), ...c.load });
    for (const [k, [step, count, items]] of c.steps.entries()) {
      step(page);
      await settle();
      assert.equal(productions(page), count, `${c.name}, step ${k}`);
      if (items !== undefined) assert.equal(siteItems(page), items, `${c.name}, step ${k}`);
    }
    assert.deepEqual(page.warnings, [], c.name);
  }
});

test("a block selector that is not CSS is reported and the designed menu produced", { skip: noBinary }, () => {
  const page = loadSitePage({ script: demoScript("menu"), site: fixture("system.html"),
    attributes: { "menu-block": "nav[" }, readyState: "interactive" });
  assert.equal(productions(page), 1);
  assert.equal(siteItems(page), 0);
  assert.match(page.warnings.join(), /not a CSS selector: nav\[/);
});

test("the page code adds no global but its behavior", { skip: noBinary }, () => {
  const page = loadSitePage({ script: demoScript("menu"), drupal: true, readyState: "interactive" });
  assert.deepEqual(page.addedGlobals, []);
  assert.deepEqual(Object.keys(page.context.Drupal.behaviors), ["zopDrupalMenu"]);
  page.attach();
  assert.deepEqual([...page.context.zopDrupalErrors], []);
  assert.equal(productions(page), 1);
});
