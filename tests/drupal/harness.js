// Loads a Drupal page into a fresh page-like vm context that runs no text as
// code: the recording engine, the shipped runtime library (marker replaced as
// the host does), a generated script, optionally Drupal's behaviors, and the
// shipped page code, run while its own script element is the current one.
"use strict";

const fs = require("fs");
const path = require("path");
const vm = require("vm");
const { execFileSync } = require("child_process");
const { createStandInDocument } = require("../support/stand-in-document.js");
const { shippedBytes, MARKER, HOST_DECLARATION, ROOT } = require("../runtime/harness.js");

const PAGE_CODE_FILE = process.env.ZOP_SITE_SCRIPT_FILE || path.join(ROOT, "build/drupal/zopDrupalSite.js");
const BINARY = path.resolve(ROOT, process.env.ZOPDRUPAL || "build/zopdrupal");
const SUPPORT = path.join(ROOT, "tests/support");
const noBinary = fs.existsSync(BINARY) ? false : `no zopdrupal binary at ${BINARY}`;

function pageCodeBytes() {
  if (!fs.existsSync(PAGE_CODE_FILE)) {
    throw new Error(`${PAGE_CODE_FILE} is missing: build it first (scripts/test-drupal.sh does)`);
  }
  return fs.readFileSync(PAGE_CODE_FILE, "latin1");
}

// The demo's script in `mode`, with further `zopdrupal generate` options.
const generated = new Map();
function demoScript(mode, ...options) {
  const key = [mode, ...options].join(" ");
  if (!generated.has(key)) {
    generated.set(key, execFileSync(BINARY, ["generate", path.join(ROOT, "examples/demo.json"), "--mode", mode, ...options],
      { cwd: ROOT }).toString("utf8"));
  }
  return generated.get(key);
}

function fixture(name) {
  return fs.readFileSync(path.join(__dirname, "fixtures", name), "utf8");
}

// The page code's script element, with its data- attributes.
function pageCodeElement(attributes = {}) {
  const list = Object.entries(attributes).map(([name, value]) => ` data-zopdrupal-${name}="${value}"`).join("");
  return `<script src="/zopDrupalSite.js"${list}></script>`;
}

// `site` is the body's markup before the page code's element; `attributes`
// its data-zopdrupal-* attributes; `drupal` loads Drupal's behaviors;
// `readyState` is the document's state when the page code runs; with
// `aggregated`, the page code runs inside another script element. `files`
// may give the runtime library (its marker replaced) and the page code as
// shipped elsewhere, in place of the built ones.
function loadSitePage({ script, site = "", attributes, drupal = false, readyState = "loading", aggregated = false, files = {} }) {
  const context = vm.createContext({}, { codeGeneration: { strings: false, wasm: false } });
  const run = (code, filename) => vm.runInContext(code, context, { filename: filename || "page.js" });
  const aggregate = "<script src=\"/aggregated.js\"></script>";
  const document = createStandInDocument({ readyState, body: site + pageCodeElement(attributes) + aggregate });
  const warnings = [];
  Object.assign(context, {
    document,
    MutationObserver: document.MutationObserver,
    console: { warn: (message) => warnings.push(message) },
  });
  run(fs.readFileSync(path.join(SUPPORT, "recording-engine.js"), "utf8"), "recording-engine.js");
  run(files.runtime || shippedBytes().toString("latin1").replace(MARKER, HOST_DECLARATION), "zopDynMenus.js");
  if (script) run(script, "generated.js");
  if (drupal) run(fs.readFileSync(path.join(SUPPORT, "drupal-behaviors.js"), "utf8"), "drupal.js");
  document.currentScript = document.querySelector(`script[src="/${aggregated ? "aggregated" : "zopDrupalSite"}.js"]`);
  const globals = new Set(Object.keys(context));
  run(files.pageCode || pageCodeBytes(), "zopDrupalSite.js");
  document.currentScript = null;
  return {
    context,
    run,
    document,
    warnings,
    // The globals that the page code defined.
    addedGlobals: Object.keys(context).filter((name) => !globals.has(name)),
    callsOf: (fn) => context.zopCalls.filter((c) => c.fn === fn),
    // Drupal attaching behaviors, to the document or to inserted content.
    attach: () => run("Drupal.attachBehaviors(document, {})", "attach.js"),
  };
}

// The items of a produced group as plain data: text, URL, tooltip, target,
// the resolved style's name and the item's group, if any.
function menuTree(group) {
  return [...group.items].filter((item) => item.visible).map((item) => {
    const entry = { text: item.text0, style: item.v[7].name };
    if (item.text1 !== item.text0 || item.text2 !== item.text0) entry.states = [item.text1, item.text2];
    for (const name of ["url", "tooltip", "targetframe"]) if (item[name] != null) entry[name] = item[name];
    if (item.submenu) entry.group = { style: item.submenu.v[6].name, items: menuTree(item.submenu) };
    return entry;
  });
}

module.exports = { loadSitePage, demoScript, fixture, menuTree, pageCodeBytes, noBinary, PAGE_CODE_FILE };
