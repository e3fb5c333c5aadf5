// The Drupal page code in real pages, in Chromium and Firefox ESR, under a
// strict Content-Security-Policy and a theme style sheet that outweighs the
// `hidden` attribute: the module's library files (an engine stand-in that
// draws, runtime library, generated script, page code) at the end of the
// body, in order or aggregated as Drupal does, with a stand-in for Drupal's
// behaviors; a menu block that BigPipe fills in later, with the menu's tree
// in drupalSettings or without; a second attach; a block rendered again; the
// page code loaded twice; ids that browsers make globals; a page without a
// menu block or without the engine; the switch to the site's block on small
// screens. Each page must hand the engine what the same files hand it in
// Node, produce once, and show one menu.
"use strict";

const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { launchBrowser, ENGINE_NAMES } = require("./support/browser.js");
const { serveFiles, html, script } = require("./support/server.js");
const { ROOT, zopdrupal } = require("./support/project.js");
const { loadSitePage, fixture, siteSettings } = require("../drupal/harness.js");
const { plain } = require("../runtime/harness.js");

const DEMO = path.join(ROOT, "examples/demo.json");
const SUPPORT = path.join(ROOT, "tests/support");
const POLICY = { "content-security-policy": "default-src 'self'; script-src 'self'; img-src 'self'" };
const BLOCK = "#block-claro-main-menu";
const SITE = fixture("claro.html");
const MARKED_SITE = SITE.replace("<nav ", "<nav data-zopdrupal-site-menu=\"main\" ");
const PLACEHOLDER = "<span data-big-pipe-placeholder-id=\"callback=menu_block\"></span>";
// A theme's rules that a `hidden` attribute alone loses to.
const THEME_CSS = "html body main#content nav.block.menu--main { display: flex !important; } nav ul, nav li { display: flex; }";
// The page code's options that the module adds for its Drupal menu.
const MODULE = { "data-zopdrupal-drupal-menu": "main" };
// Drupal attaches behaviors once the document is parsed (its drupal.init.js).
const DRUPAL_INIT = "document.addEventListener('DOMContentLoaded', function () { Drupal.attachBehaviors(document, {}); });";

// The library's files in their order, [{ path, body, attributes }], as
// `zopdrupal drupal-module` writes them for the demo in `mode`, with the
// recording engine drawing its menu as the menu engine (an empty one with
// `noEngine`), the page code's element given `attributes` too.
function libraryFiles({ mode, menuBlock, noEngine, attributes = {} }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zopdrupal-module-"));
  try {
    const menuScript = path.join(dir, "menu.js");
    fs.writeFileSync(menuScript, zopdrupal("generate", DEMO, ...modeOptions(mode)));
    const engine = path.join(dir, "engine.js");
    fs.writeFileSync(engine, noEngine ? "" : ["recording-engine.js", "drawing-engine.js"]
      .map((name) => fs.readFileSync(path.join(SUPPORT, name), "utf8")).join("\n"));
    const module = path.join(dir, "module");
    zopdrupal("drupal-module", "--script", menuScript, "--engine", engine,
      "--output", module, ...(menuBlock ? ["--menu-block", menuBlock] : []));
    const yml = fs.readdirSync(module).find((name) => name.endsWith(".libraries.yml"));
    const files = readLibrary(fs.readFileSync(path.join(module, yml), "utf8"))
      .map((file) => ({ ...file, body: fs.readFileSync(path.join(module, file.path), "latin1") }));
    Object.assign(files.at(-1).attributes, attributes);
    return files;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function modeOptions(mode) {
  return mode === "complete" ? ["--mode", "complete", "--full-item-no", "-1"] : ["--mode", mode];
}

// The js files of the one library in a .libraries.yml, in order, with their
// attributes and whether Drupal may aggregate them: the layout that the
// module writes ("    PATH:" under "js:", then "      preprocess: false" and
// "        NAME: VALUE" under "      attributes:").
function readLibrary(yml) {
  const files = [];
  let section = null;
  for (const line of yml.split("\n")) {
    const indent = line.length - line.trimStart().length;
    const match = /^\s*([^:]+):\s*(.*)$/.exec(line);
    if (!match) continue;
    if (indent === 2) section = match[1];
    else if (section === "js" && indent === 4) files.push({ path: match[1], attributes: {}, preprocess: true });
    else if (section === "js" && indent === 6 && match[1] === "preprocess") files.at(-1).preprocess = match[2] !== "false";
    else if (section === "js" && indent === 8) files.at(-1).attributes[match[1]] = yamlText(match[2]);
  }
  return files;
}

function yamlText(value) {
  if (value.startsWith("\"")) return JSON.parse(value);
  if (value.startsWith("'")) return value.slice(1, -1).replace(/''/g, "'");
  return value;
}

// A page: the theme's style sheet, `site` markup, then drupalSettings when
// given, Drupal's behaviors and the library at the end of the body, with the
// files that Drupal may aggregate `aggregated` into one as its aggregation
// does, the page code twice with `twice`, and the test's `extra` scripts.
function sitePage(files, { site, aggregated, settings, twice, extra = {} }) {
  const served = { "/core/drupal.js": script(fs.readFileSync(path.join(SUPPORT, "drupal-behaviors.js"), "utf8")),
    "/core/drupal.init.js": script(DRUPAL_INIT), "/theme.css": { type: "text/css", body: THEME_CSS } };
  let elements = [{ path: "/core/drupal.js", attributes: {}, preprocess: true }];
  if (settings) {
    served["/core/settings.js"] = script(`var drupalSettings = ${JSON.stringify(settings)};`);
    elements.unshift({ path: "/core/settings.js", attributes: {}, preprocess: true });
  }
  for (const file of files) {
    served[`/${file.path}`] = script(file.body);
    elements.push({ ...file, path: `/${file.path}` });
  }
  if (twice) elements.push(elements.at(-1));
  if (aggregated) {
    const joined = elements.filter((e) => e.preprocess);
    served["/aggregated.js"] = script(joined.map((e) => served[e.path].body).join(";\n"));
    elements = [{ path: "/aggregated.js", attributes: {} }, ...elements.filter((e) => !joined.includes(e))];
  }
  for (const [name, body] of Object.entries(extra)) {
    served[name] = script(body);
    elements.push({ path: name, attributes: {} });
  }
  elements.push({ path: "/core/drupal.init.js", attributes: {} });
  const tags = elements.map((e) => `<script src="${e.path}"${Object.entries(e.attributes)
    .map(([name, value]) => ` ${name}="${value.replace(/&/g, "&amp;").replace(/"/g, "&quot;")}"`).join("")}></script>`);
  served["/page.html"] = html(`<!DOCTYPE html><html><head><meta charset="utf-8"><title>Drupal page</title>
<link rel="stylesheet" href="/theme.css"></head>
<body><main id="content">${site}</main>
${tags.join("\n")}</body></html>`);
  return served;
}

// BigPipe, later: the settings that came with the block merged into
// drupalSettings, the block in place of its placeholder, then an attach to it.
function bigPipeScript(markup, settings) {
  return `setTimeout(function () {
  var merge = function (to, from) {
    for (var k in from) {
      if (from[k] && typeof from[k] == "object" && !Array.isArray(from[k]) && to[k] && typeof to[k] == "object") merge(to[k], from[k]);
      else to[k] = from[k];
    }
  };
  if (${JSON.stringify(!!settings)}) merge(window.drupalSettings = window.drupalSettings || {}, ${JSON.stringify(settings || {})});
  var holder = document.querySelector("[data-big-pipe-placeholder-id]");
  var box = document.createElement("div");
  box.innerHTML = ${JSON.stringify(markup)};
  var block = box.firstElementChild;
  holder.replaceWith(block);
  Drupal.attachBehaviors(block, {});
  zopBigPipeDone = true;
}, 200);`;
}

// Drupal rendering the block again (AJAX): a fresh copy in its place, attached.
const RENDER_AGAIN = `window.addEventListener("load", function () {
  var old = document.querySelector(${JSON.stringify(BLOCK)});
  var box = document.createElement("div");
  box.innerHTML = old.outerHTML.replace(/ hidden=""| style="[^"]*"/g, "");
  var fresh = box.firstElementChild;
  old.replaceWith(fresh);
  Drupal.attachBehaviors(fresh, {});
  zopRenderedAgain = true;
});`;

const SECOND_ATTACH = "window.addEventListener('load', function () { Drupal.attachBehaviors(document, {}); zopSecondAttachDone = true; });";

// Each case: the page (mode, site, ...), when it is done, the same steps in
// Node, and what must show: the site's block hidden (`blockShown` where
// nothing is produced), the designed menu in the block's place (`noPlace`
// where the page has no block).
const CASES = [
  { name: "the module's files in order at the end of the body", mode: "template", site: SITE },
  { name: "the same files aggregated", mode: "menu", site: SITE, aggregated: true },
  { name: "a menu block that BigPipe fills in after the first attach", mode: "complete", menuBlock: BLOCK,
    site: PLACEHOLDER, extra: { "/big_pipe.js": bigPipeScript(SITE.trim()) }, done: "typeof zopBigPipeDone != 'undefined'",
    node: (page) => { page.document.replace("[data-big-pipe-placeholder-id]", SITE); page.attach(); } },
  { name: "the menu's tree from drupalSettings, with a block that BigPipe sends later", mode: "menu", attributes: MODULE,
    settings: {}, site: PLACEHOLDER, extra: { "/big_pipe.js": bigPipeScript(MARKED_SITE.trim(), siteSettings()) },
    done: "typeof zopBigPipeDone != 'undefined'",
    node: (page) => { page.mergeSettings(siteSettings()); page.document.replace("[data-big-pipe-placeholder-id]", MARKED_SITE); page.attach(); } },
  { name: "a second attach", mode: "menu", site: SITE, extra: { "/ajax.js": SECOND_ATTACH },
    done: "typeof zopSecondAttachDone != 'undefined'", node: (page) => page.attach() },
  { name: "a block that Drupal renders again", mode: "menu", site: SITE, extra: { "/ajax.js": RENDER_AGAIN },
    done: "typeof zopRenderedAgain != 'undefined'", node: (page) => { page.document.replace(BLOCK, SITE); page.attach(); } },
  { name: "the page code loaded twice", mode: "menu", site: SITE, twice: true },
  { name: "ids that browsers make globals: IRP, drupalgroup, drupallevel, ProduceMenu, Drupal", mode: "menu",
    site: fixture("clobbering-ids.html") + SITE, namedElements: true },
  { name: "a page without a menu block", mode: "template", site: "<p>No menu on this page.</p>", noPlace: true },
  { name: "a page without the engine", mode: "menu", site: SITE, noEngine: true, blockShown: true, noPlace: true,
    warning: "zopDrupal: the menu engine is not loaded (no zopCreateCSS, zopCreateMenu): nothing produced",
    scriptError: /zopCreateCSS is not defined/ },
];

// A page of the case, loaded and done, with its console warnings.
async function openPage(browser, c, files) {
  const server = await serveFiles(sitePage(files, c), POLICY);
  const page = await browser.newPage();
  page.warnings = [];
  page.on("console", (message) => { if (/^warn/.test(message.type())) page.warnings.push(message.text()); });
  page.server = server;
  await page.goto(`${server.origin}/page.html`);
  await page.waitForFunction(c.done || "document.readyState == 'complete'", { timeout: 10000 });
  return page;
}

// Whether each element that `selector` names is shown: a box on the page.
function shown(page, selector) {
  return page.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.getClientRects().length > 0), selector);
}

for (const engineName of ENGINE_NAMES) {
  describe(`Drupal page code in ${engineName}`, () => {
    let browser;
    before(async () => { browser = await launchBrowser(engineName); });
    after(async () => { if (browser) await browser.close(); });

    for (const c of CASES) {
      test(c.name, async () => {
        const files = libraryFiles(c);
        const page = await openPage(browser, c, files);
        try {
          const calls = await page.evaluate(() => (typeof zopCalls == "undefined" ? null :
            JSON.parse(JSON.stringify(zopCalls, (k, v) => (v === undefined ? "<undefined>" : v)))));
          if (c.noEngine) assert.equal(calls, null);
          else {
            assert.equal(calls.filter((call) => call.fn === "zopCreateMenu").length, 1, "produced once");
            assert.equal(calls.filter((call) => call.fn === "buildMenu").length, 1, "built once");
            const shipped = (name) => files.find((f) => f.path === `js/${name}`).body;
            const inNode = loadSitePage({ script: shipped("menu.js"), site: `<main id="content">${c.site}</main>`,
              attributes: attributesOf(files), drupal: true, readyState: "interactive", settings: c.settings, engine: "drawing", namedElements: c.namedElements,
              pageCodeRuns: c.twice ? 2 : 1, files: { runtime: shipped("zopDynMenus.js"), pageCode: shipped("zopDrupalSite.js") } });
            inNode.attach();
            if (c.node) c.node(inNode);
            assert.deepEqual(calls, plain(inNode.context.zopCalls));
            assert.equal(calls.some((call) => call.fn === "addItem" && call.args[7] === "/archive"), !c.noPlace,
              "the site's links are in the menu when the page has a menu block");
          }

          assert.deepEqual(await shown(page, BLOCK), c.noPlace && !c.blockShown ? [] : [!!c.blockShown], "the site's block");
          assert.deepEqual(await shown(page, "[data-zop-menu-place]"), c.noPlace ? [] : [true], "the designed menu's place");
          if (!c.noPlace) {
            assert.equal(await page.evaluate((b) => document.querySelector(b).previousElementSibling.getAttribute("data-zop-menu-label"), BLOCK),
              "Main navigation", "the place stands before the block, named as it is");
          }
          assert.deepEqual(await shown(page, "[data-test-drawn]"), c.noEngine ? [] : [true], "one designed menu drawn");
          assert.deepEqual(page.warnings, c.warning ? [c.warning] : []);
          assert.deepEqual(page.scriptErrors.map((e) => c.scriptError && c.scriptError.test(e)), c.scriptError ? [true] : []);
          assert.deepEqual(await page.policyViolations(), []);
          assert.deepEqual(await page.evaluate(() => zopDrupalErrors), []);
        } finally {
          await page.close();
          await page.server.close();
        }
      });
    }

    test("below the switch's width the site's block shows instead, both ways", async () => {
      for (const elsewhere of [false, true]) {
        const c = { mode: "menu", site: MARKED_SITE, settings: siteSettings(), extra: { "/elsewhere.js": `zopDrawElsewhere = ${elsewhere};` },
          attributes: { ...MODULE, "data-zopdrupal-site-menu-below": "700" } };
        const page = await openPage(browser, c, libraryFiles(c));
        try {
          const state = async () => [...await shown(page, BLOCK), ...await shown(page, "[data-zop-menu-place]"),
            ...await shown(page, "[data-test-drawn]")];
          assert.deepEqual(await state(), [false, true, true], "wide");
          await page.setViewport({ width: 600, height: 420 });
          await page.waitForFunction((b) => document.querySelector(b).getClientRects().length > 0, {}, BLOCK);
          assert.deepEqual(await state(), [true, false, false], "narrow");
          await page.setViewport({ width: 700, height: 420 });
          await page.waitForFunction((b) => document.querySelector(b).getClientRects().length == 0, {}, BLOCK);
          assert.deepEqual(await state(), [false, true, true], "wide again");
          assert.equal(await page.evaluate(() => document.querySelector("[data-test-drawn]").parentNode.hasAttribute("data-zop-menu-place")),
            !elsewhere);
          assert.deepEqual([page.warnings, page.scriptErrors], [[], []]);
        } finally {
          await page.close();
          await page.server.close();
        }
      }
    });
  });
}

// The page code's data-zopdrupal-* attributes, by their short names.
function attributesOf(files) {
  const own = files.at(-1).attributes;
  return Object.fromEntries(Object.entries(own).map(([name, value]) => [name.replace("data-zopdrupal-", ""), value]));
}
