// The Drupal page code in real pages, in Chromium and Firefox ESR, under a
// strict Content-Security-Policy: the module's library files (engine stand-in,
// runtime library, generated script, page code) at the end of the body, in
// order or aggregated as Drupal does, with a stand-in for Drupal's
// behaviors; a menu block that BigPipe fills in later; a second attach; a page
// without a menu block. Each page must hand the engine what the same files
// hand it in Node, and produce once.
"use strict";

const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { launchBrowser, ENGINE_NAMES } = require("./support/browser.js");
const { serveFiles, html, script } = require("./support/server.js");
const { ROOT, zopdrupal } = require("./support/project.js");
const { loadSitePage, fixture } = require("../drupal/harness.js");
const { plain } = require("../runtime/harness.js");

const DEMO = path.join(ROOT, "examples/demo.json");
const SUPPORT = path.join(ROOT, "tests/support");
const POLICY = { "content-security-policy": "default-src 'self'; script-src 'self'; img-src 'self'" };
const BLOCK = "#block-claro-main-menu";
const SITE = fixture("claro.html");
// Drupal attaches behaviors once the document is parsed (its drupal.init.js).
const DRUPAL_INIT = "document.addEventListener('DOMContentLoaded', function () { Drupal.attachBehaviors(document, {}); });";

// The library's files in their order, [{ path, body, attributes }], as
// `zopdrupal drupal-module` writes them for the demo in `mode`, with the
// recording engine as the menu engine.
function libraryFiles(mode, menuBlock) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zopdrupal-module-"));
  try {
    const menuScript = path.join(dir, "menu.js");
    fs.writeFileSync(menuScript, zopdrupal("generate", DEMO, ...modeOptions(mode)));
    const module = path.join(dir, "module");
    zopdrupal("drupal-module", "--script", menuScript, "--engine", path.join(SUPPORT, "recording-engine.js"),
      "--output", module, ...(menuBlock ? ["--menu-block", menuBlock] : []));
    const yml = fs.readdirSync(module).find((name) => name.endsWith(".libraries.yml"));
    return readLibrary(fs.readFileSync(path.join(module, yml), "utf8"))
      .map((file) => ({ ...file, body: fs.readFileSync(path.join(module, file.path), "latin1") }));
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

// A page: `site` markup, then Drupal's behaviors and the library at the end
// of the body, with the files that Drupal may aggregate `aggregated` into
// one as its aggregation does, and the test's `extra` scripts.
function sitePage(files, { site, aggregated, extra = {} }) {
  const served = { "/core/drupal.js": script(fs.readFileSync(path.join(SUPPORT, "drupal-behaviors.js"), "utf8")),
    "/core/drupal.init.js": script(DRUPAL_INIT) };
  let elements = [{ path: "/core/drupal.js", attributes: {}, preprocess: true }];
  for (const file of files) {
    served[`/${file.path}`] = script(file.body);
    elements.push({ ...file, path: `/${file.path}` });
  }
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
  served["/page.html"] = html(`<!DOCTYPE html><html><head><meta charset="utf-8"><title>Drupal page</title></head>
<body><main id="content">${site}</main>
${tags.join("\n")}</body></html>`);
  return served;
}

// BigPipe, later: the block in place of its placeholder, then an attach to it.
function bigPipeScript(markup) {
  return `setTimeout(function () {
  var holder = document.querySelector("[data-big-pipe-placeholder-id]");
  var box = document.createElement("div");
  box.innerHTML = ${JSON.stringify(markup)};
  var block = box.firstElementChild;
  holder.replaceWith(block);
  Drupal.attachBehaviors(block, {});
  zopBigPipeDone = true;
}, 200);`;
}

const SECOND_ATTACH = "window.addEventListener('load', function () { Drupal.attachBehaviors(document, {}); zopSecondAttachDone = true; });";

const CASES = [
  { name: "the module's files in order at the end of the body", mode: "template", site: SITE },
  { name: "the same files aggregated", mode: "menu", site: SITE, aggregated: true },
  { name: "a menu block that BigPipe fills in after the first attach", mode: "complete", menuBlock: BLOCK,
    site: "<span data-big-pipe-placeholder-id=\"callback=menu_block\"></span>",
    extra: { "/big_pipe.js": bigPipeScript(SITE.trim()) }, done: "typeof zopBigPipeDone != 'undefined'",
    node: (page) => { page.document.insert("#content", SITE); page.attach(); } },
  { name: "a second attach", mode: "menu", site: SITE, extra: { "/ajax.js": SECOND_ATTACH },
    done: "typeof zopSecondAttachDone != 'undefined'", node: (page) => page.attach() },
  { name: "a page without a menu block", mode: "template", site: "<p>No menu on this page.</p>", noBlock: true },
];

for (const engineName of ENGINE_NAMES) {
  describe(`Drupal page code in ${engineName}`, () => {
    let browser;
    before(async () => { browser = await launchBrowser(engineName); });
    after(async () => { if (browser) await browser.close(); });

    for (const c of CASES) {
      test(c.name, async () => {
        const files = libraryFiles(c.mode, c.menuBlock);
        const server = await serveFiles(sitePage(files, c), POLICY);
        const page = await browser.newPage();
        try {
          await page.goto(`${server.origin}/page.html`);
          await page.waitForFunction(c.done || "document.readyState == 'complete'", { timeout: 10000 });
          const calls = await page.evaluate(() => JSON.parse(JSON.stringify(zopCalls, (k, v) => (v === undefined ? "<undefined>" : v))));
          assert.equal(calls.filter((call) => call.fn === "zopCreateMenu").length, 1, "produced once");
          assert.equal(calls.filter((call) => call.fn === "buildMenu").length, 1, "built once");

          const shipped = (name) => files.find((f) => f.path === `js/${name}`).body;
          const inNode = loadSitePage({ script: shipped("menu.js"), site: `<main id="content">${c.menuBlock ? "" : c.site}</main>`,
            attributes: attributesOf(files), drupal: true,
            files: { runtime: shipped("zopDynMenus.js"), pageCode: shipped("zopDrupalSite.js") } });
          inNode.attach();
          if (c.node) c.node(inNode);
          assert.deepEqual(calls, plain(inNode.context.zopCalls));
          assert.equal(calls.some((call) => call.fn === "addItem" && call.args[7] === "/archive"), !c.noBlock,
            "the site's links are in the menu when the page has a menu block");

          const hidden = await page.evaluate(() => [...document.querySelectorAll("nav ul")].map((list) => list.hidden));
          assert.deepEqual(hidden, c.noBlock ? [] : [true, false, false], "the site's own list hidden");
          assert.deepEqual(page.scriptErrors, []);
          assert.deepEqual(await page.policyViolations(), []);
          assert.deepEqual(await page.evaluate(() => zopDrupalErrors), []);
        } finally {
          await page.close();
          await server.close();
        }
      });
    }
  });
}

// The page code's data-zopdrupal-* attributes, by their short names.
function attributesOf(files) {
  const own = files.at(-1).attributes;
  return Object.fromEntries(Object.entries(own).map(([name, value]) => [name.replace("data-zopdrupal-", ""), value]));
}
