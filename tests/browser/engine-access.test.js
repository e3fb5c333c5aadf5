// The project's menu engine, usable by every visitor, on the previews of the
// demo menu, in Chromium and Firefox ESR: axe-core finds no WCAG 2.1 A or AA
// violation; the keyboard reaches every link and opens, closes and leaves
// groups; touch opens with a first tap and follows with a second; at phone
// width the menu collapses behind one toggle and never scrolls sideways;
// right-to-left pages open groups toward the left; forced colors keep
// states visible.
"use strict";

const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const path = require("path");
const { launchBrowser, ENGINE_NAMES } = require("./support/browser.js");
const { outputDirectory } = require("./support/project.js");
const {
  README_PREVIEW, PICTURE_WIDTHS, COLLAPSE_BELOW, menuItem, serveDemoPreview, openByHover, openDemoGroupsAt, takeWidthPicture,
} = require("./support/preview-picture.js");
const { accessibilityViolations } = require("./support/accessibility.js");

const SITE_MENU = ["--site-menu", "examples/site-menu.html"];
const MODES = [["--mode", "template"], ["--mode", "menu"], ["--mode", "complete", "--full-item-no", "-1"]];
// The demo alone, and with a site's menu three levels deep that has a
// <nolink> item ("Resources"), in every mode.
const PREVIEWS = [...MODES.map((mode) => mode), ...MODES.map((mode) => [...mode, ...SITE_MENU])];
const DEEP_MENU = README_PREVIEW;

// Where focus is: the item's tag and text, or null outside the menu.
const focusedItem = (page) => page.evaluate(() => {
  const node = document.activeElement;
  return node && node.closest("nav.zp-nav") ? `${node.tagName.toLowerCase()} ${node.innerText.trim()}` : null;
});
const expanded = (item) => item.evaluate((face) => face.getAttribute("aria-expanded"));
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every click is recorded with whether the engine prevented its default
// (opening a group instead of following a link), and then kept from
// leaving the page.
async function recordClicks(page) {
  await page.evaluate(() => {
    window.zopTestClicks = [];
    document.addEventListener("click", (event) => {
      const face = event.target.closest("a, button");
      window.zopTestClicks.push(`${face ? face.innerText.trim() : "page"}${event.defaultPrevented ? " opened" : " followed"}`);
      event.preventDefault();
    });
  });
  return () => page.evaluate(() => window.zopTestClicks.splice(0));
}

for (const engineName of ENGINE_NAMES) {
  describe(`engine accessibility in ${engineName}`, () => {
    let browser;
    let output;
    before(async () => {
      browser = await launchBrowser(engineName);
      output = outputDirectory();
    });
    after(async () => { if (browser) await browser.close(); });

    async function openPreview(options, viewport) {
      const { server, url } = await serveDemoPreview(output, ...options);
      const page = await browser.newPage();
      if (viewport) await page.setViewport(viewport);
      await page.goto(url);
      return { page, server, async close() { await page.close(); await server.close(); } };
    }

    test("axe-core: no WCAG 2.1 A or AA violation, closed and with each top-level group open to its deepest level", async () => {
      for (const options of PREVIEWS) {
        const preview = await openPreview(options);
        const { page } = preview;
        try {
          assert.deepEqual(await accessibilityViolations(page), [], `${options.join(" ")}, closed`);
          const tops = await page.$$("nav.zp-nav .zp-main > li > [aria-expanded]");
          for (const top of tops) {
            let item = top;
            while (item) {
              await item.hover();
              await page.waitForFunction((face) => face.getAttribute("aria-expanded") === "true", {}, item);
              item = await item.$("xpath/following-sibling::ul/li/*[@aria-expanded][1]");
            }
            const name = await top.evaluate((face) => face.innerText.trim());
            assert.deepEqual(await accessibilityViolations(page), [], `${options.join(" ")}, ${name} open`);
          }
          assert.deepEqual(page.scriptErrors, []);
        } finally {
          await preview.close();
        }
      }
    });

    test("keyboard: every link reached in order, Enter and Space open, Escape closes and returns focus, focus shows", async () => {
      const preview = await openPreview(DEEP_MENU);
      const { page } = preview;
      try {
        const clicks = await recordClicks(page);
        const items = await page.$$eval("nav.zp-nav .zp-main a[href], nav.zp-nav .zp-main button",
          (faces) => faces.map((face) => `${face.tagName.toLowerCase()} ${face.textContent.slice(0, face.textContent.length / 3)}`));
        // (Tabbing on past the last item would leave the page, and the browser
        // window with it.)
        const walk = [];
        for (let step = 0; step < items.length; step++) {
          await page.keyboard.press("Tab");
          walk.push(await focusedItem(page));
        }
        assert.deepEqual(walk, items, "focus enters each group as it opens");
        assert.ok(items.includes("button Resources"), "an item without a URL is a button");

        // Escape climbs out of the groups one level at a time, closing them.
        const [services, hosting] = [await menuItem(page, "Services"), await menuItem(page, "Hosting")];
        for (const item of [services, hosting, await menuItem(page, "Shared hosting")]) await item.focus();
        await page.keyboard.press("Escape");
        assert.equal(await focusedItem(page), "a Hosting");
        assert.deepEqual([await expanded(services), await expanded(hosting)], ["true", "false"]);
        await page.keyboard.press("Escape");
        assert.equal(await focusedItem(page), "a Services");
        assert.equal(await expanded(services), "false");
        // Enter opens a link's closed group; then it follows the link. Space opens and closes.
        await page.keyboard.press("Enter");
        assert.equal(await expanded(services), "true");
        await page.keyboard.press("Enter");
        assert.deepEqual(await clicks(), ["Services followed"]);
        await page.keyboard.press(" ");
        assert.equal(await expanded(services), "false");
        await page.keyboard.press(" ");
        assert.equal(await expanded(services), "true");
        // A button opens and closes its group with Enter and Space.
        const resources = await menuItem(page, "Resources");
        await resources.focus();
        await page.keyboard.press("Escape");
        assert.equal(await expanded(resources), "false");
        await page.keyboard.press("Enter");
        assert.equal(await expanded(resources), "true");
        await page.keyboard.press(" ");
        assert.equal(await expanded(resources), "false");
        // Leaving a group with Shift+Tab closes it.
        await page.keyboard.press("Enter");
        await page.keyboard.down("Shift");
        await page.keyboard.press("Tab");
        await page.keyboard.up("Shift");
        assert.equal(await expanded(resources), "false");

        // Keyboard focus shows the hover look and a ring.
        const home = await menuItem(page, "Home");
        const look = () => home.evaluate((face) => {
          const style = getComputedStyle(face);
          return { background: style.backgroundColor, outline: style.outlineStyle };
        });
        const normal = await look();
        await home.hover();
        const hovered = await look();
        await page.mouse.move(700, 400);
        await home.focus();
        await page.keyboard.press("Tab");
        await page.keyboard.down("Shift");
        await page.keyboard.press("Tab");
        await page.keyboard.up("Shift");
        assert.equal(await focusedItem(page), "a Home");
        const focused = await look();
        assert.notEqual(hovered.background, normal.background);
        assert.deepEqual(focused, { background: hovered.background, outline: "solid" });
        assert.equal(normal.outline, "none");
        assert.deepEqual(page.scriptErrors, []);
      } finally {
        await preview.close();
      }
    });

    test("mouse: a diagonal move toward a group does not close it; leaving closes it after a moment", async () => {
      const preview = await openPreview(DEEP_MENU);
      const { page } = preview;
      try {
        const hosting = (await openByHover(page, "Services"), await openByHover(page, "Hosting"));
        await page.evaluate((face) => {
          window.zopTestClosings = 0;
          const group = face.nextElementSibling;
          new MutationObserver(() => { if (group.hidden) window.zopTestClosings++; })
            .observe(group, { attributes: true, attributeFilter: ["hidden"] });
        }, hosting);
        // From the left end of "Hosting" down across "All prices excl. VAT" to "Dedicated servers".
        const from = await hosting.boundingBox();
        const to = await (await menuItem(page, "Dedicated servers")).boundingBox();
        await page.mouse.move(from.x + 4, from.y + from.height - 2);
        await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 12 });
        await pause(600);
        assert.equal(await page.evaluate(() => window.zopTestClosings), 0);
        assert.equal(await expanded(hosting), "true");
        await page.mouse.move(700, 400);
        await page.waitForFunction(() => !document.querySelector(".zp-sub:not([hidden])"));
        assert.deepEqual(page.scriptErrors, []);
      } finally {
        await preview.close();
      }
    });

    test("touch: a first tap opens a group, a second follows its link, a tap outside closes", async () => {
      const preview = await openPreview(DEEP_MENU, { width: 1280, height: 600, hasTouch: true });
      const { page } = preview;
      try {
        const clicks = await recordClicks(page);
        const services = await menuItem(page, "Services");
        await services.tap();
        assert.equal(await expanded(services), "true");
        assert.deepEqual(await clicks(), ["Services opened"]);
        await services.tap();
        assert.deepEqual(await clicks(), ["Services followed"]);
        const hosting = await menuItem(page, "Hosting");
        await hosting.tap();
        assert.deepEqual([await expanded(services), await expanded(hosting)], ["true", "true"]);
        await page.touchscreen.tap(700, 400);
        assert.deepEqual([await expanded(services), await expanded(hosting)], ["false", "false"]);
        const resources = await menuItem(page, "Resources");
        await resources.tap();
        assert.equal(await expanded(resources), "true");
        await resources.tap();
        assert.equal(await expanded(resources), "false");
        assert.deepEqual(page.scriptErrors, []);
      } finally {
        await preview.close();
      }
    });

    test("widths 360, 768 and 1280: the toggle below 768, groups in place, never a sideways scroll, nothing for axe-core", async () => {
      for (const width of PICTURE_WIDTHS) {
        const preview = await openPreview(DEEP_MENU, { width, height: 640, hasTouch: width < COLLAPSE_BELOW });
        const { page } = preview;
        try {
          const sideways = () => page.evaluate(() => document.documentElement.scrollWidth > document.documentElement.clientWidth);
          const toggle = await page.$("nav.zp-nav .zp-toggle");
          assert.equal(await toggle.isVisible(), width < COLLAPSE_BELOW, `${width}: toggle`);
          if (width < COLLAPSE_BELOW) assert.equal(await (await page.$(".zp-main")).isVisible(), false);
          await openDemoGroupsAt(page, width);
          if (width < COLLAPSE_BELOW) {
            assert.equal(await expanded(toggle), "true");
            const [group, next] = [await (await menuItem(page, "Hosting")).evaluate((face) => {
              const box = face.parentElement.closest("ul").getBoundingClientRect();
              return { bottom: box.bottom, right: box.right };
            }), await (await menuItem(page, "Resources")).boundingBox()];
            assert.ok(next.y >= group.bottom - 1, `${width}: the groups open in place, above the next item`);
            assert.ok(group.right <= width);
          }
          assert.equal(await sideways(), false, `${width}: sideways scroll`);
          assert.deepEqual(await accessibilityViolations(page), [], `${width}: axe-core`);
          await takeWidthPicture(page, width, path.join(output, `engine-${width}-${engineName}.png`));
          assert.deepEqual(page.scriptErrors, []);
        } finally {
          await preview.close();
        }
      }
    });

    test("the toggle works with the keyboard: Enter opens, Escape closes and returns to it", async () => {
      const preview = await openPreview(DEEP_MENU, { width: 360, height: 640 });
      const { page } = preview;
      try {
        await page.keyboard.press("Tab");
        assert.equal(await focusedItem(page), "button Menu");
        await page.keyboard.press("Enter");
        await page.keyboard.press("Tab");
        assert.equal(await focusedItem(page), "a Home");
        await page.keyboard.press("Escape");
        assert.equal(await focusedItem(page), "button Menu");
        assert.equal(await expanded(await page.$(".zp-toggle")), "false");
        assert.equal(await (await page.$(".zp-main")).isVisible(), false);
      } finally {
        await preview.close();
      }
    });

    test("a group that would stand past the page's right edge opens toward the left", async () => {
      const preview = await openPreview(DEEP_MENU);
      const { page } = preview;
      try {
        // The menu moved right until "Services" ends 60 px before the edge
        // (the items after it stand past the edge).
        await page.evaluate(() => {
          const services = [...document.querySelectorAll(".zp-item")].find((face) => face.innerText.trim() === "Services");
          const place = document.querySelector("[data-zop-menu-place]");
          place.style.marginLeft = `${document.documentElement.clientWidth - 60 - services.getBoundingClientRect().right}px`;
        });
        const [services, hosting] = [await openByHover(page, "Services"), await openByHover(page, "Hosting")];
        const groupBox = (face) => face.evaluate((node) => node.nextElementSibling.getBoundingClientRect().toJSON());
        const [servicesBox, servicesGroup] = [await services.boundingBox(), await groupBox(services)];
        const [hostingBox, hostingGroup] = [await hosting.boundingBox(), await groupBox(hosting)];
        assert.ok(servicesGroup.x >= servicesBox.x - 1, "a group that fits opens as designed");
        assert.ok(hostingGroup.right <= hostingBox.x + 1, "a column's group opens left of its item");
        assert.ok(hostingGroup.x >= 0);
      } finally {
        await preview.close();
      }
    });

    test("right to left: groups open toward the left", async () => {
      const preview = await openPreview(DEEP_MENU);
      const { page } = preview;
      try {
        await page.evaluate(() => { document.documentElement.dir = "rtl"; });
        const [services, hosting] = [await openByHover(page, "Services"), await openByHover(page, "Hosting")];
        const groupBox = (face) => face.evaluate((node) => node.nextElementSibling.getBoundingClientRect().toJSON());
        const [servicesBox, servicesGroup] = [await services.boundingBox(), await groupBox(services)];
        const [hostingBox, hostingGroup] = [await hosting.boundingBox(), await groupBox(hosting)];
        assert.ok(Math.abs(servicesGroup.right - (servicesBox.x + servicesBox.width)) <= 1, "aligned with its item's right end");
        assert.ok(hostingGroup.right <= hostingBox.x + 1, "a column's group opens left of its item");
      } finally {
        await preview.close();
      }
    });
  });
}

describe("engine in forced colors (chromium)", () => {
  test("open groups, highlighted items and focus keep an outline", async () => {
    const browser = await launchBrowser("chromium");
    const { server, url } = await serveDemoPreview(outputDirectory(), ...DEEP_MENU);
    try {
      const page = await browser.newPage();
      const devtools = await page.createCDPSession();
      await devtools.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
      await page.goto(url);
      const services = await openByHover(page, "Services");
      const outline = (handle) => handle.evaluate((node) => getComputedStyle(node).outlineStyle);
      assert.equal(await outline(services), "dashed");
      assert.equal(await outline(await services.evaluateHandle((face) => face.nextElementSibling)), "solid");
      await page.mouse.move(700, 400);
      await page.keyboard.press("Tab");
      assert.equal(await outline(await menuItem(page, "Home")), "solid");
    } finally {
      await server.close();
      await browser.close();
    }
  });
});
