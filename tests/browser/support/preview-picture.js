// The picture of the demo menu's preview: the page that `zopdrupal preview`
// writes for examples/demo.json, with a group and its subgroup open, and the
// ways the preview tests find the menu's parts in a page.
// Run as a program it writes the README's picture, taken in Chromium, to the
// PNG file it is given: the demo in menu-only mode filled with the links of
// examples/site-menu.html by the page code.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { launchBrowser } = require("./browser.js");
const { serveFiles, html } = require("./server.js");
const { ROOT, zopdrupal } = require("./project.js");

const DEMO = "examples/demo.json";
// The README's picture: what a site's own links look like in the designed menu.
const README_PREVIEW = ["--mode", "menu", "--site-menu", "examples/site-menu.html"];
const PICTURE_SIZE = { width: 640, height: 240 };

// The menu item whose shown text is `name`, as an element handle.
async function menuItem(page, name) {
  const handle = await page.evaluateHandle((name) => [...document.querySelectorAll(".zp-item")]
    .find((item) => item.innerText.trim() === name) || null, name);
  const item = handle.asElement();
  if (!item) throw new Error(`no menu item "${name}"`);
  return item;
}

// Writes the demo's preview page, with further `preview` options if given,
// and serves it; returns its address. The model is named relative to the
// project's folder, so that the page's caption names it as the README does.
async function serveDemoPreview(directory, ...options) {
  const file = path.join(directory, "demo-preview.html");
  zopdrupal("preview", DEMO, ...options, "--output", file);
  const server = await serveFiles({ "/demo-preview.html": html(fs.readFileSync(file)) });
  return { server, url: `${server.origin}/demo-preview.html` };
}

// Opens the group of the item `name` with the mouse, which opens a group
// once it has rested on its item a moment.
async function openByHover(page, name) {
  const item = await menuItem(page, name);
  await item.hover();
  await page.waitForFunction((face) => face.getAttribute("aria-expanded") === "true", {}, item);
  return item;
}

// Opens "Services" and, inside its group, "Hosting" with the mouse.
async function openDemoGroups(page) {
  await openByHover(page, "Services");
  await openByHover(page, "Hosting");
}

async function takePicture(page, file) {
  await page.screenshot({ path: file, clip: { x: 0, y: 0, ...PICTURE_SIZE } });
}

async function main(file) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), "zopdrupal-preview-"));
  const browser = await launchBrowser("chromium");
  const { server, url } = await serveDemoPreview(directory, ...README_PREVIEW);
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await openDemoGroups(page);
    await takePicture(page, file);
  } finally {
    await server.close();
    await browser.close();
    fs.rmSync(directory, { recursive: true, force: true });
  }
}

if (require.main === module) {
  main(path.resolve(process.argv[2])).catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

module.exports = { menuItem, serveDemoPreview, openByHover, openDemoGroups, takePicture };
