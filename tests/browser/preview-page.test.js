// The page that `zopdrupal preview` writes, opened in Chromium and Firefox
// ESR: the menu is drawn and works with the mouse and the keyboard.
"use strict";

const { describe, test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { launchBrowser, ENGINE_NAMES } = require("./support/browser.js");
const { serveFiles, html, svgImage } = require("./support/server.js");
const { ROOT, zopdrupal, readModel, outputDirectory } = require("./support/project.js");
const { menuItem, serveDemoPreview, openByHover, openDemoGroups, takePicture } = require("./support/preview-picture.js");

const GALLERY = path.join(__dirname, "fixtures/gallery.json");

const boxOf = (handle) => handle.boundingBox();
const entryTexts = (group) => group.evaluate((node) => [...node.querySelectorAll(":scope > .zp-entry > .zp-face")]
  .map((face) => face.innerText.trim()));
const background = (handle) => handle.evaluate((node) => getComputedStyle(node).backgroundColor);

// The group that opens from the menu item `name`.
async function groupOf(page, name) {
  const item = await menuItem(page, name);
  return (await item.evaluateHandle((face) => {
    let node = face.nextElementSibling;
    while (node && !node.classList.contains("zp-group")) node = node.nextElementSibling;
    return node;
  })).asElement();
}

// "#2F5D9E" as the browser reports it.
function rgb(hex) {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return `rgb(${r}, ${g}, ${b})`;
}

function styleSetting(styleString, name) {
  return new RegExp(`(?:^|;)${name}=([^;]*)`).exec(styleString)[1];
}

for (const engineName of ENGINE_NAMES) {
  describe(`preview in ${engineName}`, () => {
    let browser;
    let output;
    before(async () => {
      browser = await launchBrowser(engineName);
      output = outputDirectory();
    });
    after(async () => { if (browser) await browser.close(); });

    async function openDemo() {
      const { server, url } = await serveDemoPreview(output);
      const page = await browser.newPage();
      await page.goto(url);
      return { page, server };
    }

    test("demo preview: a row of items, groups open on hover, three looks, a picture", async () => {
      const { page, server } = await openDemo();
      try {
        assert.deepEqual(await entryTexts(await page.$(".zp-main")),
          ["Example Co.", "Home", "About us", "Services", "News", "Contact"]);
        const [home, about] = [await boxOf(await menuItem(page, "Home")), await boxOf(await menuItem(page, "About us"))];
        assert.equal(home.y, about.y);
        assert.ok(about.x >= home.x + home.width);

        const services = await menuItem(page, "Services");
        assert.equal(await (await groupOf(page, "Services")).isVisible(), false);
        await openDemoGroups(page);
        assert.deepEqual(await entryTexts(await groupOf(page, "Services")), ["Web design", "Hosting", "All prices excl. VAT"]);
        assert.deepEqual(await entryTexts(await groupOf(page, "Hosting")), ["Shared hosting", "Dedicated servers"]);
        const [hosting, hostingGroup] = [await boxOf(await menuItem(page, "Hosting")), await boxOf(await groupOf(page, "Hosting"))];
        assert.ok(hostingGroup.x >= hosting.x + hosting.width - 1, "a column's group opens beside its item");
        await takePicture(page, path.join(output, `demo-preview-${engineName}.png`));

        // Normal, hover and pressed looks, from the demo's item styles; an item
        // keeps its hover look while its group is open.
        const { menus } = readModel(path.join(ROOT, "examples/demo.json"));
        const looks = (key) => [0, 1, 2].map((state) => rgb(styleSetting(menus[key].ItemStyleStringDyn, `bgcolor${state}`)));
        const [servicesLooks, hostingLooks] = [looks("I5"), looks("I7")];
        const hostingItem = await menuItem(page, "Hosting");
        await page.evaluate(() => document.addEventListener("click", (event) => event.preventDefault()));
        assert.equal(await background(services), servicesLooks[1]);
        assert.equal(await background(hostingItem), hostingLooks[1]);
        await page.mouse.down();
        assert.equal(await background(hostingItem), hostingLooks[2]);
        await page.mouse.up();
        assert.equal(await background(hostingItem), hostingLooks[1]);
        await page.mouse.move(700, 400);
        await page.waitForFunction(() => document.querySelectorAll(".zp-sub:not([hidden])").length === 0);
        assert.equal(await background(services), servicesLooks[0]);
        assert.deepEqual(page.scriptErrors, []);
      } finally {
        await page.close();
        await server.close();
      }
    });

    test("demo preview: groups open on keyboard focus and close when focus leaves them", async () => {
      const { page, server } = await openDemo();
      try {
        const focused = () => page.evaluate(() => document.activeElement.innerText.trim());
        const shown = async (name) => (await groupOf(page, name)).isVisible();
        await page.keyboard.press("Tab");
        assert.equal(await focused(), "Home");
        await page.keyboard.press("Tab");
        assert.equal(await focused(), "About us");
        assert.equal(await shown("About us"), true);
        await page.keyboard.press("Tab");
        assert.equal(await focused(), "Our team", "focus goes into the open group");
        await page.keyboard.press("Tab");
        await page.keyboard.press("Tab");
        assert.equal(await focused(), "Services");
        assert.equal(await shown("About us"), false);
        assert.equal(await shown("Services"), true);
        await page.keyboard.press("Tab");
        assert.equal(await focused(), "Web design");
        await page.keyboard.press("Escape");
        assert.equal(await focused(), "Services", "Escape leaves the group for the item that opened it");
        assert.equal(await shown("Services"), false);
        assert.deepEqual(page.scriptErrors, []);
      } finally {
        await page.close();
        await server.close();
      }
    });

    test("gallery preview: a column, images, a separator, header and footer, texts drawn as given", async () => {
      const file = path.join(output, `gallery-preview-${engineName}.html`);
      zopdrupal("preview", GALLERY, "--output", file);
      const server = await serveFiles({
        "/preview/gallery.html": html(fs.readFileSync(file)),
        "/preview/it's.svg": svgImage(12, 5),
        "/preview/arrow.svg": svgImage(7, 9),
      });
      const page = await browser.newPage();
      try {
        await page.goto(`${server.origin}/preview/gallery.html`);
        // Texts that look like the end of a script or the start of a comment.
        const [news, contactText] = ["</script><b>News</b>", "Contact<!--<script>"];
        assert.deepEqual(await entryTexts(await page.$(".zp-main")), ["Gallery", "Home", news, contactText]);
        assert.equal(await page.$eval(".zp-main > .zp-entry > .zp-fixed", (node) => node.innerText), "Gallery");
        const [home, contact] = [await boxOf(await menuItem(page, "Home")), await boxOf(await menuItem(page, contactText))];
        assert.equal(home.x, contact.x);
        assert.ok(contact.y > home.y);

        const homeImage = await (await menuItem(page, "Home")).$(".zp-state:not([hidden]) .zp-image");
        await page.waitForFunction((image) => image.complete, {}, homeImage);
        assert.deepEqual(await homeImage.evaluate((image) => [image.naturalWidth, image.naturalHeight]), [7, 9]);
        const missing = await (await menuItem(page, news)).$(".zp-state:not([hidden]) .zp-image");
        await page.waitForFunction((image) => image.hidden, {}, missing);

        const separator = await (await menuItem(page, news)).evaluateHandle((face) => face.parentElement.nextElementSibling);
        assert.equal(await separator.evaluate((line) => line.getAttribute("class")), "zp-separator");
        assert.equal(await separator.evaluate((line) => line.getBoundingClientRect().height), 2);
        assert.equal(await background(separator), rgb("#C0392B"));

        const homeItem = await menuItem(page, "Home");
        await homeItem.hover();
        const homeLook = await homeItem.evaluate((face) => getComputedStyle(face).backgroundImage);
        assert.match(homeLook, /\/preview\/it's\.svg"\)$/);

        await openByHover(page, news);
        const group = await groupOf(page, news);
        assert.deepEqual(await entryTexts(group), ["Bold news", "More soon @MENU_NAME@"], "a text is put in the page as it is");
        assert.equal(await group.$eval(".zp-state:not([hidden]) b", (node) => node.innerText), "Bold",
          "an item in HTML mode shows its markup");
        assert.deepEqual(page.scriptErrors, []);
      } finally {
        await page.close();
        await server.close();
      }
    });
  });
}
