// The module on a real Drupal site, visited in Chromium and Firefox: one
// menu, the designed one, in the site menu's place, with every link of the
// site's main menu that the visitor may use.
//
// Not the full product of modes, themes, aggregation and BigPipe (see
// PHASES). Each combination is visited in both browsers by an anonymous
// visitor (page cache cold, then warm) and the administrator (dynamic page
// cache cold, then warm).
"use strict";

const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { describe, test, before, after } = require("node:test");
const { isDeepStrictEqual } = require("util");
const { launchBrowser, ENGINE_NAMES } = require("../browser/support/browser.js");
const site = require("./support/site.js");
const { visit } = require("./support/page-report.js");

// A cycle through modes and themes (template-Olivero-menu-Bootstrap 5-
// complete-Stark-template), the settings alternating along it: so each mode
// meets two themes, each theme two modes, and each of them meets
// aggregation on and off, and the menu block in place and streamed. The
// other two pairings of aggregation and BigPipe come in the cases below.
const PHASES = [
  { mode: "template", theme: "olivero", aggregation: false, bigPipe: false },
  { mode: "menu", theme: "olivero", aggregation: true, bigPipe: true },
  { mode: "menu", theme: "bootstrap5", aggregation: false, bigPipe: false },
  { mode: "complete", theme: "bootstrap5", aggregation: true, bigPipe: true, fullItemNo: "-1" },
  { mode: "complete", theme: "stark", aggregation: false, bigPipe: false, fullItemNo: "-1" },
  { mode: "template", theme: "stark", aggregation: true, bigPipe: true },
];
const label = (p) => `${p.mode} mode, ${p.theme}, aggregation ${p.aggregation ? "on" : "off"}, ` +
  `menu block ${p.bigPipe ? "streamed by BigPipe" : "in place"}`;
const moduleOptions = (p) => ["--mode", p.mode, ...(p.fullItemNo ? ["--full-item-no", p.fullItemNo] : [])];

const FRONT = "/";
const ABOUT = "/about-us";

function allUrls(links) {
  return links.flatMap((l) => [...(l.url ? [l.url] : []), ...allUrls(l.children || [])]);
}
function allTitles(links) {
  return links.flatMap((l) => [l.title, ...allTitles(l.children || [])]);
}
// The settings without `active`, which is checked apart.
function withoutActive(links) {
  return links.map(({ active, children, ...rest }) => ({ ...rest, children: withoutActive(children) }));
}
// The active links, top down: one chain from the top level, or none;
// null where a level has more than one.
function activeChain(links) {
  const active = links.filter((l) => l.active);
  if (active.length === 0) return [];
  if (active.length > 1) return null;
  const below = activeChain(active[0].children);
  return below && [active[0], ...below];
}
// Whether drupalgroup's items hold the site's links as the page code adds
// them: in a template right before the representative item IRP; otherwise
// after the designed items, less the links whose URL a designed item has.
function holdsSiteLinks(items, irpIndex, expected) {
  if (irpIndex >= 0) return isDeepStrictEqual(items.slice(irpIndex - expected.length, irpIndex), expected);
  for (let designed = 0; designed <= items.length; designed++) {
    const designedUrls = items.slice(0, designed).map((item) => item.url);
    if (isDeepStrictEqual(items.slice(designed), expected.filter((l) => !designedUrls.includes(l.url)))) return true;
  }
  return false;
}

// The site's links as [URL, text] pairs, to find them elsewhere in the
// page; not "Home", which the toolbar shows too.
const SITE_LINKS = (function pairs(links) {
  return links.flatMap((l) => [...(l.url && l.url !== "/" ? [[l.url, l.title]] : []), ...pairs(l.children || [])]);
})(site.MENU.links);

let browsers;
let administrator;
let engine;
let scratch;

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "zopdrupal-site-"));
  engine = site.engineFile(scratch);
  assert.deepEqual(site.footprint(), [], "nothing names the module before it is installed");
  administrator = await site.administratorSession();
  browsers = {};
  for (const name of ENGINE_NAMES) browsers[name] = await launchBrowser(name);
});

after(async () => {
  for (const browser of Object.values(browsers || {})) await browser.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The checks of one page that failed, each said in a line, so that a run
// tells everything that is wrong at once.
class Findings {
  constructor() { this.failed = []; }
  ok(condition, what) {
    if (!condition) this.failed.push(what);
  }
  equal(actual, expected, what) {
    if (!isDeepStrictEqual(actual, expected)) this.failed.push(`${what}: got ${JSON.stringify(actual).slice(0, 400)}`);
  }
}

// One menu, the designed one, in the site menu's place, with the links the
// visitor may use; the tree in drupalSettings exactly as Drupal holds it.
function checkDesignedMenu(report, { administrator: admin, urlPath, blockPlaced }, f) {
  const expected = site.expectedLinks(admin);
  f.equal(report.errors, [], "script or console errors");
  f.ok(report.settings, "no drupalSettings.zopDrupal.siteMenus.main");
  if (report.settings) {
    f.equal(withoutActive(report.settings.links), expected, "the tree in drupalSettings");
    const chain = activeChain(report.settings.links);
    if (urlPath === FRONT) f.equal(chain, [], "active links on the front page");
    else f.ok(chain && chain.length > 0 && chain.at(-1).url.startsWith(urlPath), "no active trail leading to the page");
  }
  f.equal(report.places, 1, "places for the designed menu");
  if (blockPlaced) {
    f.equal(report.blocks, 1, "blocks marked data-zopdrupal-site-menu=main");
    f.ok(report.placeBeforeBlock, "the designed menu's place does not stand right before the site's menu block");
    f.equal(report.blockVisible, false, "the site's menu block shown");
  } else {
    f.equal(report.blocks, 0, "blocks marked data-zopdrupal-site-menu=main");
  }
  f.ok(report.placeVisible && report.placeNav, "no designed menu (a nav) drawn in its place");
  f.equal(report.visibleSiteLinksElsewhere, [], "site menu links shown outside the designed menu");

  const missingUrls = allUrls(expected).filter((url) => !report.placeUrls.includes(url));
  f.equal(missingUrls, [], "links missing from the designed menu");
  const missingTitles = allTitles(expected).filter((title) => !report.placeText.includes(title));
  f.equal(missingTitles, [], "texts missing from the designed menu");
  const adminOnly = site.MENU.links.find((l) => l.adminOnly);
  f.equal(report.placeUrls.includes(adminOnly.url), admin, "the administrators' link in the designed menu");

  f.ok(report.runtimeTree, "the menu has no drupalgroup");
  if (report.runtimeTree) {
    f.ok(holdsSiteLinks(report.runtimeTree, report.irpIndex, expected),
      `the site's links, nested, not among drupalgroup's items: ${JSON.stringify(report.runtimeTree).slice(0, 400)}`);
  }
}

// The anonymous visitor's two views of the front page, then the
// administrator's two of a page in the menu's trail, in one browser.
async function visitAsEveryone(browserName, check, { blockPlaced = true } = {}) {
  const page = await browsers[browserName].newPage();
  const logged = site.lastLogEntry();
  const findings = [];
  const view = async (name, urlPath, visitor, cacheHeader, cacheState) => {
    const report = await visit(page, site.BASE_URL + urlPath, "main", SITE_LINKS);
    const f = new Findings();
    f.equal(report[cacheHeader], cacheState, `${cacheHeader} header`);
    check(report, visitor, f);
    findings.push(...f.failed.map((what) => `${name}: ${what}`));
  };
  try {
    site.coldCaches();
    await page.deleteCookie(...await page.cookies(site.BASE_URL));
    await view("anonymous, page cache cold", FRONT, { administrator: false, urlPath: FRONT, blockPlaced }, "pageCache", "MISS");
    await view("anonymous, page cache warm", FRONT, { administrator: false, urlPath: FRONT, blockPlaced }, "pageCache", "HIT");
    await page.setCookie({ name: administrator.name, value: administrator.value, domain: "127.0.0.1", path: "/" });
    await view("administrator, dynamic page cache cold", ABOUT, { administrator: true, urlPath: ABOUT, blockPlaced }, "dynamicCache", "MISS");
    await view("administrator, dynamic page cache warm", ABOUT, { administrator: true, urlPath: ABOUT, blockPlaced }, "dynamicCache", "HIT");
  } finally {
    await page.deleteCookie(...await page.cookies(site.BASE_URL));
    await page.close();
  }
  findings.push(...site.phpMessagesSince(logged).map((m) => `PHP message in Drupal's log: ${m}`));
  assert.deepEqual(findings, []);
}

// The administrator's page as the server sends it: with BigPipe on, the
// main menu block, marked and with the tree, comes in a streamed part.
async function checkStreaming(bigPipe) {
  const { body } = await site.get(ABOUT, administrator.header);
  const streamed = [...body.matchAll(/<script type="application\/vnd\.drupal-ajax" data-big-pipe-replacement-for-placeholder-with-id="[^"]*">(.*?)<\/script>/gs)]
    .map((m) => m[1]);
  const menuStreamed = streamed.some((part) => part.includes("data-zopdrupal-site-menu") && part.includes("siteMenus"));
  assert.equal(menuStreamed, bigPipe, bigPipe ? "the menu block and its tree are streamed" : "the menu block is in place");
}

// An administration page (Claro) carries neither the module's scripts nor
// its tree: the menu belongs to the site's own theme.
async function checkAdministrationPage() {
  const { body } = await site.get("/admin/structure", administrator.header);
  assert.match(body, /<body/, "the administration page is served");
  assert.doesNotMatch(body, /zopDrupalSite\.js|zopDynMenus\.js|siteMenus|data-zopdrupal-site-menu/,
    "no script or tree of the module");
}

for (const phase of PHASES) {
  const core = ["olivero", "stark"].includes(phase.theme);
  describe(label(phase), { skip: !core && !site.hasTheme(phase.theme) && `the codebase has no theme ${phase.theme}` }, () => {
    // Written and enabled anew in each combination.
    before(() => site.configure(phase, engine, ...moduleOptions(phase)));
    after(() => site.drush("pm:uninstall", "-y", site.MODULE));
    test("the server streams the menu block as set", () => checkStreaming(phase.bigPipe));
    test("administration pages go without the menu", () => checkAdministrationPage());
    for (const browserName of ENGINE_NAMES) {
      test(`${browserName}: one menu, the designed one, for an anonymous visitor and the administrator`,
        () => visitAsEveryone(browserName, checkDesignedMenu));
    }
  });
}

// Renames a link with both caches warm: the next views show the new title,
// in drupalSettings and in the designed menu.
async function checkEditedLinkShows() {
  const page = await browsers.chromium.newPage();
  try {
    // Where the title shows: in drupalSettings, in the designed menu.
    const seen = async (title, cookie) => {
      await page.deleteCookie(...await page.cookies(site.BASE_URL));
      if (cookie) await page.setCookie({ name: cookie.name, value: cookie.value, domain: "127.0.0.1", path: "/" });
      const report = await visit(page, site.BASE_URL + ABOUT, "main", SITE_LINKS);
      const about = report.settings && report.settings.links.find((l) => l.url === ABOUT);
      return { settings: !!about && about.children.some((l) => l.title === title), menu: report.placeText.includes(title) };
    };
    // Both caches warm, then the edit.
    await seen("History");
    await seen("History", administrator);
    site.renameLink("History", "History, edited");
    try {
      const both = { settings: true, menu: true };
      assert.deepEqual({ anonymous: await seen("History, edited"), administrator: await seen("History, edited", administrator) },
        { anonymous: both, administrator: both });
    } finally {
      site.renameLink("History, edited", "History");
    }
  } finally {
    await page.close();
  }
}

describe("an edited link", () => {
  before(() => site.configure(PHASES[0], engine, ...moduleOptions(PHASES[0])));
  test("shows its new title on the next view, from the page cache and the dynamic page cache", checkEditedLinkShows);
});

describe("a theme without the menu's block", () => {
  const BLOCK = "block.block.olivero_main_menu";
  // Not on a site whose auto-placeholder conditions name the menu's tag:
  // a page that carries it unplaceholdered is one the dynamic page cache
  // refuses.
  before(() => {
    site.drush("config:set", "-y", BLOCK, "status", "0");
    site.configure({ theme: "olivero", aggregation: true, bigPipe: false }, engine, "--mode", "menu");
  });
  after(() => site.drush("config:set", "-y", BLOCK, "status", "1"));
  for (const browserName of ENGINE_NAMES) {
    test(`${browserName}: the tree comes with the page, the designed menu stands at its top`,
      () => visitAsEveryone(browserName, checkDesignedMenu, { blockPlaced: false }));
  }
  test("an edited link shows its new title on the next view", checkEditedLinkShows);
});

describe("complete mode without drupalgroup (a FullItemNo other than -1)", () => {
  before(() => site.configure({ theme: "olivero", aggregation: false, bigPipe: true }, engine,
    "--mode", "complete", "--full-item-no", "0"));
  for (const browserName of ENGINE_NAMES) {
    test(`${browserName}: the site's menu stays beside the designed one`, async () => {
      await visitAsEveryone(browserName, (report, visitor, f) => {
        f.equal(report.errors, [], "script or console errors");
        f.equal(report.runtimeTree, null, "drupalgroup");
        // Side by side, the two menus may not fit a theme's desktop
        // navigation (Olivero then folds it behind its menu button).
        f.equal(report.blockHidden, false, "the site's menu block hidden");
        f.ok(report.placeNav, "no designed menu (a nav) drawn in its place");
      });
    });
  }
});

describe("--site-menu-below", () => {
  const WIDTH = 700;
  before(() => site.configure({ theme: "olivero", aggregation: false, bigPipe: false }, engine,
    "--mode", "menu", "--site-menu-below", String(WIDTH)));
  for (const browserName of ENGINE_NAMES) {
    test(`${browserName}: the site's own menu below ${WIDTH} px, the designed one from ${WIDTH} px on, both ways`, async () => {
      const page = await browsers[browserName].newPage();
      try {
        const shown = async (width) => {
          await page.setViewport({ width, height: 700 });
          await new Promise((resolve) => setTimeout(resolve, 200));
          return page.evaluate(() => {
            const visible = (e) => !!e && e.getClientRects().length > 0;
            return {
              block: visible(document.querySelector("[data-zopdrupal-site-menu]")),
              place: visible(document.querySelector("[data-zop-menu-place]")),
            };
          });
        };
        await page.setViewport({ width: 1024, height: 700 });
        const report = await visit(page, site.BASE_URL + FRONT, "main", SITE_LINKS);
        const designed = { block: false, place: true };
        const own = { block: true, place: false };
        assert.deepEqual({
          errors: report.errors, wide: await shown(1024), narrow: await shown(WIDTH - 1),
          atTheWidth: await shown(WIDTH), narrowAgain: await shown(400),
        }, { errors: [], wide: designed, narrow: own, atTheWidth: designed, narrowAgain: own });
      } finally {
        await page.close();
      }
    });
  }
});

describe("the module's PHP", () => {
  test("passes phpcs --standard=Drupal,DrupalPractice", () => {
    site.writeModule(engine);
    const phpcs = path.join(site.CODEBASE, "vendor/bin/phpcs");
    const { execFileSync } = require("child_process");
    execFileSync(phpcs, ["--standard=Drupal,DrupalPractice", "--extensions=php,module,inc,install,yml",
      site.MODULE_DIR], { encoding: "utf8" });
  });
});

describe("uninstalling", () => {
  test("leaves nothing that names the module: configuration, state, files", () => {
    if (!site.isEnabled()) site.drush("pm:install", "-y", site.MODULE);
    site.drush("pm:uninstall", "-y", site.MODULE);
    assert.equal(site.isEnabled(), false);
    assert.deepEqual(site.footprint(), []);
  });
});
