// What a visitor's page shows of the menus, read in the browser after the
// page code has run, for the tests to compare with what Drupal holds.
"use strict";

// Runs in the page. `menu` is the Drupal menu's machine name.
/* global drupalSettings, drupalgroup, IRP */
function readPage(menu, siteLinks) {
  const visible = (e) => !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden";
  const decode = (markup) => {
    const area = document.createElement("textarea");
    area.innerHTML = markup;
    return area.value;
  };
  // The runtime's tree of drupalgroup: the items as the engine gets them.
  const group = (g) => Array.from(g.items, (item) => ({
    title: item.htmlMode ? decode(String(item.text0)) : String(item.text0),
    url: item.url ? String(item.url) : null,
    description: item.tooltip ? String(item.tooltip) : null,
    target: item.targetframe ? String(item.targetframe) : null,
    children: item.submenu ? group(item.submenu) : [],
  }));
  const blocks = document.querySelectorAll(`[data-zopdrupal-site-menu="${menu}"]`);
  const places = document.querySelectorAll("[data-zop-menu-place]");
  const place = places[0] || null;
  const block = blocks[0] || null;
  const inPlace = (e) => !!place && place.contains(e);
  const settings = typeof drupalSettings === "object" && drupalSettings.zopDrupal &&
    drupalSettings.zopDrupal.siteMenus ? drupalSettings.zopDrupal.siteMenus[menu] || null : null;
  return {
    settings,
    blocks: blocks.length,
    blockVisible: visible(block),
    // Hidden itself, not through the theme hiding where it stands.
    blockHidden: !!block && (block.hidden || getComputedStyle(block).display === "none"),
    places: places.length,
    placeBeforeBlock: !!block && !!place && block.previousElementSibling === place,
    placeVisible: visible(place),
    placeNav: !!place && !!place.querySelector("nav"),
    placeUrls: place ? Array.from(place.querySelectorAll("a[href]"), (a) => a.getAttribute("href")) : [],
    placeText: place ? place.textContent.replace(/\s+/g, " ") : "",
    // The site's links shown anywhere but in the designed menu.
    visibleSiteLinksElsewhere: Array.from(document.querySelectorAll("a[href]"))
      .filter((a) => !inPlace(a) && visible(a) &&
        siteLinks.some(([url, title]) => a.getAttribute("href") === url && a.textContent.trim() === title))
      .map((a) => `${a.getAttribute("href")} "${a.textContent.trim()}"`),
    runtimeTree: typeof drupalgroup === "object" && drupalgroup ? group(drupalgroup) : null,
    irpIndex: typeof drupalgroup === "object" && drupalgroup && typeof IRP === "object" && IRP
      ? Array.prototype.indexOf.call(drupalgroup.items, IRP) : -1,
  };
}

// Wide enough for every theme's desktop navigation (Olivero's starts at
// 1200 px).
const WIDE = { width: 1280, height: 800 };

// Opens `url` in `page`, wide, and reads it once the page has settled (BigPipe's
// streamed blocks and the page code's production done). Returns the
// report, the response's X-Drupal cache headers, and the script errors and
// console errors of the page.
async function visit(page, url, menu, siteLinks) {
  const consoleErrors = [];
  const onConsole = (message) => { if (message.type() === "error") consoleErrors.push(message.text()); };
  page.on("console", onConsole);
  page.scriptErrors.length = 0;
  try {
    await page.setViewport(WIDE);
    const response = await page.goto(url, { waitUntil: "load" });
    // BigPipe streams the rest in the same response, before "load"; the
    // page code produces on Drupal's attach, which BigPipe runs then too.
    // A page without a designed menu is read after the wait.
    await page.waitForFunction(() => document.querySelector("[data-zop-menu-place] nav"), { timeout: 5000 })
      .catch(() => {});
    await new Promise((resolve) => setTimeout(resolve, 100));
    const headers = response.headers();
    const report = await page.evaluate(readPage, menu, siteLinks);
    return {
      ...report,
      status: response.status(),
      pageCache: headers["x-drupal-cache"] || null,
      dynamicCache: headers["x-drupal-dynamic-cache"] || null,
      errors: [...page.scriptErrors, ...consoleErrors],
    };
  } finally {
    page.off("console", onConsole);
  }
}

module.exports = { visit };
