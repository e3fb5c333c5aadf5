// The project's menu engine on a page that is not the preview, in Chromium
// and Firefox ESR, under a strict Content-Security-Policy (no inline script
// or style): it draws into the page's menu place, as a named navigation
// landmark, with its own layout, and a theme's rules for lists, links and
// buttons change nothing that the designer set.
"use strict";

const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { launchBrowser, ENGINE_NAMES } = require("./support/browser.js");
const { serveFiles, html, script } = require("./support/server.js");
const { zopdrupal, runtimeLibrary } = require("./support/project.js");
const { drupalThemeStylesheets } = require("./support/theme-css.js");

const POLICY = {
  "content-security-policy": "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'",
};

// What themes such as Olivero and Bootstrap set on elements the menu is made
// of, some through an id, so outweighing the engine's class selectors.
const THEME_CSS = `
*, *::before, *::after { box-sizing: border-box; }
body { font: 18px/1.6 serif; color: #222; }
[hidden] { display: none !important; }
nav { display: flex; padding: 2rem; margin: 1rem; background: #eee; }
ul { display: grid; gap: 1rem; margin: 1em 0; padding-left: 2rem; list-style: disc; }
li { display: flex; margin: .5em; padding: .25em; }
li::before { content: "-"; }
#region-header nav ul { display: flex; flex-wrap: wrap; margin: 2em; padding: 1em; }
#region-header nav li { display: grid; width: 50%; }
#region-header a { color: #e00; text-decoration: underline; font-size: 22px; padding: 10px;
  text-transform: uppercase; letter-spacing: 2px; transition: background-color 1s; }
#region-header a:hover, #region-header a:focus { outline: 3px dotted green; background: yellow; }
button { background: #666; color: #fff; border: 3px solid #000; border-radius: 8px; padding: 1em; font: 20px serif; }
img { max-width: 100%; height: auto; }
`;

// Where Drupal's themes put the main menu's block (and so the menu's
// place): the elements around it, opened and closed.
const REGIONS = {
  test: ["<header id=\"region-header\"><p>Site name</p>", "</header>"],
  olivero: ["<div class=\"dialog-off-canvas-main-canvas\"><div id=\"page-wrapper\" class=\"page-wrapper\"><div id=\"page\">" +
    "<header id=\"header\" class=\"site-header\"><div class=\"site-header__fixable\"><div class=\"site-header__inner\">" +
    "<div class=\"site-header__inner__container container\"><div id=\"header-nav\" class=\"header-nav\">" +
    "<div class=\"region region--primary-menu\">", "</div></div></div></div></div></header></div></div></div>"],
  bootstrap5: ["<header><nav class=\"navbar navbar-expand-lg navbar-dark text-light bg-dark\"><div class=\"container-fluid d-flex\">" +
    "<div class=\"collapse navbar-collapse flex-wrap\"><div class=\"region region-nav-main\">", "</div></div></div></nav></header>"],
};

// A page with the demo menu (template mode) and the stylesheet `themed`
// names, if any; `place` is the markup of the menu's place, if any, in the
// region of the theme `region`, and `before` markup in the head.
function page({ themed, place, before = "", region = "test" }) {
  const [open, close] = REGIONS[region];
  return html(`<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Site</title>
${themed ? `<link rel="stylesheet" href="/${themed === true ? "theme" : themed}.css">` : ""}${before}</head>
<body>${open}${place}${close}<main><h1>A page</h1></main>
<script src="/engine.js"></script><script src="/zopDynMenus.js"></script><script src="/menu.js"></script>
<script src="/zopDrupalSite.js" data-zopdrupal-menu="demo"></script></body></html>`);
}

const PLACE = "<div data-zop-menu-place data-zop-menu-label=\"Main navigation\"></div>";

// The boxes of every item shown, relative to the menu's landmark, and the
// looks the designer set on them.
function drawnItems() {
  const nav = document.querySelector("nav.zp-nav").getBoundingClientRect();
  return [...document.querySelectorAll("nav.zp-nav .zp-face")].filter((face) => face.offsetParent).map((face) => {
    const box = face.getBoundingClientRect();
    const style = getComputedStyle(face);
    return {
      text: face.innerText.trim(),
      box: [box.x - nav.x, box.y - nav.y, box.width, box.height].map(Math.round),
      look: [style.color, style.backgroundColor, style.textDecorationLine, style.fontSize, style.textTransform,
        style.outlineStyle, style.transitionDuration].join(" "),
    };
  });
}

for (const engineName of ENGINE_NAMES) {
  describe(`engine on a site's page in ${engineName}`, () => {
    let browser;
    let server;
    const drupalThemes = drupalThemeStylesheets();
    before(async () => {
      browser = await launchBrowser(engineName);
      const themePages = {};
      for (const [name, css] of Object.entries(drupalThemes.themes || {})) {
        themePages[`/${name}.css`] = { type: "text/css", body: css };
        themePages[`/${name}.html`] = page({ themed: name, place: PLACE, region: name });
        themePages[`/${name}-plain.html`] = page({ themed: false, place: PLACE, region: name });
      }
      server = await serveFiles({
        ...themePages,
        "/plain.html": page({ themed: false, place: PLACE }),
        "/themed.html": page({ themed: true, place: PLACE }),
        "/no-place.html": page({ themed: true, place: "" }),
        "/collapse-2000.html": page({ themed: true, place: "<div data-zop-menu-place data-zop-menu-collapse-below=\"2000\"></div>" }),
        "/collapse-0.html": page({ themed: true, place: "<div data-zop-menu-place data-zop-menu-collapse-below=\"0\"></div>" }),
        "/older-browser.html": page({ themed: true, place: PLACE,
          before: "<script src=\"/without-constructed-sheets.js\"></script>" }),
        "/without-constructed-sheets.js": script("delete Document.prototype.adoptedStyleSheets;"),
        "/theme.css": { type: "text/css", body: THEME_CSS },
        "/engine.js": script(zopdrupal("engine")),
        "/zopDynMenus.js": script(runtimeLibrary()),
        "/menu.js": script(zopdrupal("generate", "examples/demo.json", "--mode", "template")),
        "/zopDrupalSite.js": script(zopdrupal("site-script")),
      }, POLICY);
    });
    after(async () => {
      if (server) await server.close();
      if (browser) await browser.close();
    });

    // Opens the page, `width` pixels wide, with "Services" and "Hosting"
    // open and the mouse on "Hosting"; returns the items drawn.
    async function itemsWithGroupsOpen(file, width = 800) {
      const tab = await browser.newPage();
      try {
        await tab.setViewport({ width, height: 600 });
        await tab.goto(`${server.origin}/${file}`);
        for (const name of ["Services", "Hosting"]) {
          const item = await tab.evaluateHandle((name) => [...document.querySelectorAll(".zp-item")]
            .find((face) => face.innerText.trim() === name), name);
          await item.hover();
          await tab.waitForFunction((face) => face.getAttribute("aria-expanded") === "true", {}, item);
        }
        const items = await tab.evaluate(drawnItems);
        assert.deepEqual(await tab.policyViolations(), []);
        assert.deepEqual(tab.scriptErrors, []);
        return items;
      } finally {
        await tab.close();
      }
    }

    test("a theme's list, link and button rules change nothing the designer set", async () => {
      const [plain, themed] = [await itemsWithGroupsOpen("plain.html"), await itemsWithGroupsOpen("themed.html")];
      assert.ok(plain.length >= 10, `${plain.length} items shown`);
      assert.deepEqual(themed, plain);
      assert.deepEqual(await itemsWithGroupsOpen("older-browser.html"), plain,
        "the same in a browser without constructed stylesheets");
      const hosting = themed.find((item) => item.text === "Hosting");
      assert.match(hosting.look, /^rgb\(255, 255, 255\) rgb\(58, 111, 183\) none \S+ none none 0s$/);
    });

    test("with the stylesheets of Drupal's Olivero and Bootstrap 5 themes the menu is drawn as without them",
      { skip: drupalThemes.missing }, async () => {
        for (const name of Object.keys(drupalThemes.themes)) {
          // As wide as a desktop, where the themes show their main menu's region.
          const [themed, plain] = [await itemsWithGroupsOpen(`${name}.html`, 1280), await itemsWithGroupsOpen(`${name}-plain.html`, 1280)];
          assert.deepEqual(themed, plain, name);
        }
      });

    test("the menu is drawn into the place as a named landmark of lists; without a place, at the start of the body", async () => {
      const tab = await browser.newPage();
      try {
        await tab.goto(`${server.origin}/themed.html`);
        const layout = await tab.evaluate(() => {
          const nav = document.querySelector("nav");
          const list = nav.querySelector("ul");
          const item = list.querySelector("li");
          return {
            where: nav.parentElement.matches("#region-header > [data-zop-menu-place]"),
            name: nav.getAttribute("aria-label"),
            list: [getComputedStyle(list).display, getComputedStyle(list).listStyleType, getComputedStyle(list).marginTop],
            item: [getComputedStyle(item).display, getComputedStyle(item, "::before").content, getComputedStyle(item).marginLeft],
          };
        });
        assert.deepEqual(layout, { where: true, name: "Main navigation", list: ["inline-flex", "none", "0px"],
          item: ["flex", "none", "0px"] });

        await tab.goto(`${server.origin}/no-place.html`);
        assert.deepEqual(await tab.evaluate(() => [document.body.firstElementChild.matches("[data-zop-menu-place]"),
          document.querySelector("nav").parentElement === document.body.firstElementChild,
          document.querySelector("nav").getAttribute("aria-label")]), [true, true, "Menu"]);
        assert.deepEqual(await tab.policyViolations(), []);
        assert.deepEqual(tab.scriptErrors, []);
      } finally {
        await tab.close();
      }
    });

    test("the place sets the width below which the menu collapses; 0 never collapses it", async () => {
      const tab = await browser.newPage();
      try {
        const shown = () => tab.evaluate(() => ["nav.zp-nav .zp-toggle", "nav.zp-nav .zp-main"]
          .map((selector) => document.querySelector(selector).checkVisibility()));
        await tab.goto(`${server.origin}/collapse-2000.html`);
        assert.deepEqual(await shown(), [true, false]);
        await tab.setViewport({ width: 360, height: 640 });
        await tab.goto(`${server.origin}/collapse-0.html`);
        assert.deepEqual(await shown(), [false, true]);
        await tab.goto(`${server.origin}/themed.html`);
        assert.deepEqual(await shown(), [true, false]);
        await tab.setViewport({ width: 800, height: 420 });
        // The browser tells of the new width with its next frame.
        await tab.waitForFunction(() => document.querySelector("nav.zp-nav .zp-main").checkVisibility());
        assert.deepEqual(await shown(), [false, true], "it follows the width as it changes");
        assert.deepEqual(tab.scriptErrors, []);
      } finally {
        await tab.close();
      }
    });
  });
}
