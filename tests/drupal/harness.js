// Loads a Drupal page into a fresh page-like vm context that runs no text as
// code: the recording engine (drawing its menu, or none), the shipped runtime
// library (marker replaced as the host does), a generated script, optionally
// Drupal's behaviors and settings, and the shipped page code, run while its
// own script element is the current one. An error in a script is recorded
// and the next script runs, as in a browser.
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
// its data-zopdrupal-* attributes; `drupal` loads Drupal's behaviors and
// `settings` are its drupalSettings; `readyState` is the document's state
// when the page code runs; with `aggregated`, the page code runs inside
// another script element. `engine` is "recording", "drawing" (the recording
// engine drawing its menu, tests/support/drawing-engine.js) or "none";
// `namedElements` makes each id of the page a global, as browsers do, unless
// a script defines that name; `pageCodeRuns` loads the page code that many
// times. `width` is the viewport's. `files` may give the runtime library
// (its marker replaced) and the page code as shipped elsewhere, in place of
// the built ones.
function loadSitePage({ script, site = "", attributes, drupal = false, settings, readyState = "loading", aggregated = false,
  files = {}, width = 1024, engine = "recording", namedElements = false, pageCodeRuns = 1 }) {
  const context = vm.createContext({}, { codeGeneration: { strings: false, wasm: false } });
  const run = (code, filename) => vm.runInContext(code, context, { filename: filename || "page.js" });
  const scriptErrors = [];
  const runScript = (code, filename) => {
    try {
      run(code, filename);
    } catch (e) {
      scriptErrors.push(`${filename}: ${e.name}: ${e.message}`);
    }
  };
  const aggregate = "<script src=\"/aggregated.js\"></script>";
  const document = createStandInDocument({ readyState, body: site + pageCodeElement(attributes) + aggregate });
  const warnings = [];
  const viewport = viewportStandIn(width);
  Object.assign(context, {
    document,
    MutationObserver: document.MutationObserver,
    matchMedia: viewport.matchMedia,
    console: { warn: (message) => warnings.push(message) },
  });
  if (namedElements) {
    for (const element of document.querySelectorAll("[id]")) if (!(element.id in context)) context[element.id] = element;
  }
  if (engine !== "none") runScript(fs.readFileSync(path.join(SUPPORT, "recording-engine.js"), "utf8"), "recording-engine.js");
  if (engine === "drawing") runScript(fs.readFileSync(path.join(SUPPORT, "drawing-engine.js"), "utf8"), "drawing-engine.js");
  runScript(files.runtime !== undefined ? files.runtime : shippedBytes().toString("latin1").replace(MARKER, HOST_DECLARATION), "zopDynMenus.js");
  if (script) runScript(script, "generated.js");
  if (drupal) runScript(fs.readFileSync(path.join(SUPPORT, "drupal-behaviors.js"), "utf8"), "drupal.js");
  if (settings) runScript(`var drupalSettings = ${JSON.stringify(settings)};`, "settings.js");
  const globals = new Set(Object.keys(context));
  for (let k = 0; k < pageCodeRuns; k++) {
    document.currentScript = document.querySelector(`script[src="/${aggregated ? "aggregated" : "zopDrupalSite"}.js"]`);
    runScript(files.pageCode || pageCodeBytes(), "zopDrupalSite.js");
    document.currentScript = null;
  }
  return {
    context,
    run,
    document,
    warnings,
    scriptErrors,
    // The globals that the page code defined.
    addedGlobals: Object.keys(context).filter((name) => !globals.has(name)),
    callsOf: (fn) => (context.zopCalls || []).filter((c) => c.fn === fn),
    // Drupal attaching behaviors, to the document or to inserted content.
    attach: () => run("Drupal.attachBehaviors(document, {})", "attach.js"),
    // Drupal merging settings that came with inserted content (BigPipe).
    mergeSettings: (more) => run(`drupalSettings = drupalSettings || {}; zopMerge(drupalSettings, ${JSON.stringify(more)});
      function zopMerge(to, from) { for (var k in from) { if (from[k] && typeof from[k] == "object" && !Array.isArray(from[k]) &&
        to[k] && typeof to[k] == "object") zopMerge(to[k], from[k]); else to[k] = from[k]; } }`, "merge.js"),
    setViewportWidth: viewport.setWidth,
  };
}

// matchMedia for min-width queries, and a viewport whose width the test sets;
// lists are told of a change of their outcome.
function viewportStandIn(initialWidth) {
  let width = initialWidth;
  const lists = [];
  return {
    matchMedia(query) {
      const min = /^\(min-width: (\d+)px\)$/.exec(query);
      if (!min) throw new Error(`the stand-in reads no media query ${query}`);
      const listeners = [];
      const list = {
        media: query,
        get matches() { return width >= +min[1]; },
        addEventListener(type, listener) { if (type === "change") listeners.push(listener); },
        notify(was) { if (was !== list.matches) for (const l of listeners) l.call(list, { matches: list.matches }); },
      };
      lists.push(list);
      return list;
    },
    setWidth(newWidth) {
      const was = lists.map((list) => list.matches);
      width = newWidth;
      lists.forEach((list, k) => list.notify(was[k]));
    },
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

// The fixtures' menu with the styles of level-0 items, groups, level-1
// items, deeper groups and deeper items.
function siteMenu([top, group, sub, deepGroup, deep]) {
  return [
    { text: "Home", style: top, url: "/" },
    { text: "About us", style: top, url: "/about", group: { style: group, items: [
      { text: "Our team", style: sub, url: "/about/team", tooltip: "Who we are" },
      { text: "Topics", style: sub, group: { style: deepGroup, items: [
        { text: "Deep dive", style: deep, url: "/about/topics/deep?x=1&y=2#part" },
      ] } },
    ] } },
    { text: "Services", style: top },
    { text: "Q&amp;A &lt;fast&gt;; a=b &quot;quoted&quot; &#39;single&#39;", style: top, url: "#faq" },
    { text: "Partner", style: top, url: "https://example.org/partner", targetframe: "_blank" },
    { text: "Archive", style: top, url: "/archive" },
  ];
}
const MENU_STYLES = ["main_item_style", "sub_group_style", "sub_item_style", "sub_group_plus_style", "sub_item_plus_style"];
const TEMPLATE_STYLES = ["IRP_itemstyle", "GRP_groupstyle", "IRPS_itemstyle", "GRP_groupstyle", "IRPS_itemstyle"];

// The same menu as the module gives it in drupalSettings.
const SITE_TREE = [
  { title: "Home", url: "/", description: null, target: null, active: true, children: [] },
  { title: "About us", url: "/about", description: null, target: null, active: false, children: [
    { title: "Our team", url: "/about/team", description: "Who we are", target: null, active: false, children: [] },
    { title: "Topics", url: null, description: null, target: null, active: false, children: [
      { title: "Deep\n dive", url: "/about/topics/deep?x=1&y=2#part", description: null, target: null, active: false, children: [] },
    ] },
  ] },
  { title: "Services", url: null, description: null, target: null, active: false, children: [] },
  { title: "Q&A <fast>; a=b \"quoted\" 'single'", url: "#faq", description: null, target: null, active: false, children: [] },
  { title: "Partner", url: "https://example.org/partner", description: null, target: "_blank", active: false, children: [] },
  { title: "Archive", url: "/archive", description: null, target: null, active: false, children: [] },
];

// drupalSettings holding `links` as the tree of Drupal menu `menu`.
function siteSettings(links = SITE_TREE, menu = "main") {
  return { zopDrupal: { siteMenus: { [menu]: { links } } } };
}

module.exports = { loadSitePage, demoScript, fixture, menuTree, pageCodeBytes, noBinary, PAGE_CODE_FILE,
  siteMenu, MENU_STYLES, TEMPLATE_STYLES, SITE_TREE, siteSettings };
