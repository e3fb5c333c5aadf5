// The runtime library in real pages, in Chromium and Firefox ESR: pages sent
// with a strict Content-Security-Policy and no inline script, which load the
// recording engine, the runtime library, a generated script and a file that
// calls ProduceMenu, in the three ways sites run them.
"use strict";

const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { launchBrowser, ENGINE_NAMES } = require("./support/browser.js");
const { serveFiles, html, script, svgImage } = require("./support/server.js");
const { ROOT, zopdrupal, readModel, runtimeLibrary } = require("./support/project.js");
const { loadPage, plain } = require("../runtime/harness.js");

const DEMO = path.join(ROOT, "examples/demo.json");
const GALLERY = path.join(__dirname, "fixtures/gallery.json");
const RECORDING_ENGINE = fs.readFileSync(path.join(ROOT, "tests/support/recording-engine.js"), "utf8");
const POLICY = { "content-security-policy": "default-src 'self'; script-src 'self'; img-src 'self'" };
const SCRIPTS = ["/recording-engine.js", "/zopDynMenus.js", "/menu.js", "/produce.js"];

// How the page runs production: in order while it is parsed, every script
// deferred, or ProduceMenu from a load handler.
const WAYS = {
  "while parsed": { head: [], body: SCRIPTS.map((src) => `<script src="${src}"></script>`), onLoad: false },
  "deferred": { head: SCRIPTS.map((src) => `<script defer src="${src}"></script>`), body: [], onLoad: false },
  "from a load handler": { head: [], body: SCRIPTS.map((src) => `<script src="${src}"></script>`), onLoad: true },
};

// The page's own content, which production must leave as it is.
const OWN_CONTENT = [["H1", "A Drupal page"], ["P", "Before the menu."], ["P", "The page goes on."]];

function menuPageFiles(menuScript, menuName, way, images = {}) {
  const produce = `ProduceMenu(window[${JSON.stringify(menuName)}]);`;
  const files = {
    "/page.html": html(`<!DOCTYPE html><html><head><meta charset="utf-8"><title>menu</title>
${way.head.join("\n")}</head><body>
<h1>${OWN_CONTENT[0][1]}</h1><p>${OWN_CONTENT[1][1]}</p>
${way.body.join("\n")}
<p id="after-menu">${OWN_CONTENT[2][1]}</p></body></html>`),
    "/recording-engine.js": script(RECORDING_ENGINE),
    "/zopDynMenus.js": script(runtimeLibrary()),
    "/menu.js": script(menuScript),
    "/produce.js": script(way.onLoad ? `addEventListener("load", function () { ${produce} });` : produce),
  };
  for (const [name, image] of Object.entries(images)) files[`/menus/images/${name}`] = image;
  return files;
}

const recordedCalls = (page) =>
  page.evaluate(() => JSON.parse(JSON.stringify(zopCalls, (k, v) => (v === undefined ? "<undefined>" : v))));

// The entries the engine receives for the demo model, in order: the texts of
// the menu header, then each item followed by its group's entries.
function expectedEntries(model, mode) {
  const settingOf = (key, name) => {
    const match = new RegExp(`(?:^|;)${name}=([^;]*)`).exec(model.menus[key].settings);
    return match && match[1];
  };
  const entries = [];
  const visit = (node) => {
    const object = model.menus[node.key];
    if (node.key.startsWith("I")) {
      if (mode === "complete" && object.DrupalID !== "") return;
      entries.push(settingOf(node.key, "text0"));
    } else if (object.HeaderShow) {
      entries.push(settingOf(node.key, "text"));
    }
    if (node.key === "M0" && mode === "menu") return;
    (node.children || []).forEach(visit);
    if (!node.key.startsWith("I") && object.FooterShow) entries.push(settingOf(node.key, "footertext"));
  };
  visit(model.tree);
  return entries;
}

for (const engineName of ENGINE_NAMES) {
  describe(`runtime library in ${engineName}`, () => {
    let browser;
    before(async () => { browser = await launchBrowser(engineName); });
    after(async () => { if (browser) await browser.close(); });

    async function openMenuPage(files) {
      const server = await serveFiles(files, POLICY);
      const page = await browser.newPage();
      await page.goto(`${server.origin}/page.html`);
      try {
        await page.waitForFunction(() => zopCalls.some((c) => c.fn === "buildMenu"), { timeout: 10000 });
      } catch (e) {
        const violations = await page.policyViolations();
        await page.close();
        await server.close();
        throw new Error(`no menu was built; script errors: ${JSON.stringify(page.scriptErrors)}; ` +
          `policy violations: ${JSON.stringify(violations)}`);
      }
      return { page, server };
    }

    // Neither a script error nor a policy violation.
    async function assertClean(page) {
      assert.deepEqual(page.scriptErrors, []);
      assert.deepEqual(await page.policyViolations(), []);
    }

    test("the demo menu reaches the engine exactly as in the runtime tests' page", async (t) => {
      const model = readModel(DEMO);
      for (const mode of ["template", "menu", "complete"]) {
        await t.test(`${mode} mode`, async () => {
          const menuScript = zopdrupal("generate", DEMO, "--mode", mode);
          const { page, server } = await openMenuPage(menuPageFiles(menuScript, model.menuName, WAYS["while parsed"]));
          try {
            const calls = await recordedCalls(page);
            const texts = calls.filter((c) => c.fn === "addItem").map((c) => c.args[3]);
            assert.deepEqual(texts, expectedEntries(model, mode));
            assert.equal(calls.filter((c) => c.fn === "zopCreateMenu").length, 1);
            assert.equal(calls.at(-1).fn, "buildMenu");
            const inNode = loadPage().produce(menuScript, model.menuName);
            assert.deepEqual(calls, plain(inNode.calls));
            await assertClean(page);
          } finally {
            await page.close();
            await server.close();
          }
        });
      }
    });

    for (const [wayName, way] of Object.entries(WAYS)) {
      test(`a page under a strict policy, production ${wayName}: menu, page and image sizes`, async () => {
        const menuScript = zopdrupal("generate", GALLERY);
        const images = { "it's.svg": svgImage(12, 5), "arrow.svg": svgImage(7, 9) };
        const { page, server } = await openMenuPage(menuPageFiles(menuScript, "gallery", way, images));
        try {
          const calls = await recordedCalls(page);
          assert.deepEqual(calls, plain(loadPage().produce(menuScript, "gallery").calls));
          assert.equal(calls.filter((c) => c.fn === "zopCreateMenu").length, 1);

          // One hidden element per image name, all sizes recorded.
          await page.waitForFunction(() => {
            for (let i = 0; i < zopImagesColl.length; i += 3) if (!zopImagesColl[i + 1] || !zopImagesColl[i + 2]) return false;
            return zopImagesColl.length > 0;
          });
          const hidden = await page.$$eval("img", (images) => images.map((i) => [i.id, i.getAttribute("src"),
            getComputedStyle(i).position, getComputedStyle(i).visibility]));
          assert.deepEqual(hidden, [
            ["simg0", "/menus/images/it's.svg", "absolute", "hidden"],
            ["simg3", "/menus/images/arrow.svg", "absolute", "hidden"],
            ["simg6", "/menus/images/missing.svg", "absolute", "hidden"],
          ]);
          assert.deepEqual(await page.evaluate(() => zopImagesColl), ["it's.svg", 12, 5, "arrow.svg", 7, 9, "missing.svg", 1, 1]);

          // Written in place while parsed, appended to the body otherwise.
          const beforeRest = await page.evaluate(() => Boolean(
            document.getElementById("simg6").compareDocumentPosition(document.getElementById("after-menu")) &
            Node.DOCUMENT_POSITION_FOLLOWING));
          assert.equal(beforeRest, wayName === "while parsed");

          const own = await page.$$eval("body > :not(script):not(img)", (nodes) => nodes.map((n) => [n.tagName, n.textContent]));
          assert.deepEqual(own, OWN_CONTENT);
          await assertClean(page);
        } finally {
          await page.close();
          await server.close();
        }
      });
    }
  });
}
