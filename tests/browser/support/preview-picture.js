// The pictures of the demo menu's preview: the page that `zopdrupal preview`
// writes for examples/demo.json, with a group and its subgroup open, and the
// ways the preview tests find the menu's parts in a page.
// Run as a program it writes the README's pictures, taken in Chromium: the
// demo in menu-only mode filled with the links of examples/site-menu.html by
// the page code, to the PNG file it is given and, given a folder as well,
// at each of the widths 360, 768 and 1280 to FOLDER/engine-WIDTH.png.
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
// The widths of the engine's pictures, and the engine's default width below
// which the menu collapses behind its toggle.
const PICTURE_WIDTHS = [360, 768, 1280];
const COLLAPSE_BELOW = 768;
const WIDTH_PICTURE_HEIGHT = 440;

// The menu item whose text in its normal look is `name`, shown or not, as
// an element handle.
async function menuItem(page, name) {
  const handle = await page.evaluateHandle((name) => [...document.querySelectorAll(".zp-item")]
    .find((item) => item.querySelector(".zp-state").textContent.trim() === name) || null, name);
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

// Opens "Services" and "Hosting" on a page as wide as `width`: on a narrow
// one by touch, after opening the menu with its toggle.
async function openDemoGroupsAt(page, width) {
  if (width >= COLLAPSE_BELOW) return openDemoGroups(page);
  await (await page.$("nav.zp-nav .zp-toggle")).tap();
  for (const name of ["Services", "Hosting"]) await (await menuItem(page, name)).tap();
}

async function takePicture(page, file) {
  await page.screenshot({ path: file, clip: { x: 0, y: 0, ...PICTURE_SIZE } });
}

async function takeWidthPicture(page, width, file) {
  await page.screenshot({ path: file, clip: { x: 0, y: 0, width, height: WIDTH_PICTURE_HEIGHT } });
}

async function main(file, widthPictureFolder) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), "zopdrupal-preview-"));
  const browser = await launchBrowser("chromium");
  const { server, url } = await serveDemoPreview(directory, ...README_PREVIEW);
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await openDemoGroups(page);
    await takePicture(page, file);
    if (!widthPictureFolder) return;
    for (const width of PICTURE_WIDTHS) {
      await page.setViewport({ width, height: WIDTH_PICTURE_HEIGHT, hasTouch: width < COLLAPSE_BELOW });
      await page.goto(url);
      await openDemoGroupsAt(page, width);
      await takeWidthPicture(page, width, path.join(widthPictureFolder, `engine-${width}.png`));
    }
  } finally {
    await server.close();
    await browser.close();
    fs.rmSync(directory, { recursive: true, force: true });
  }
}

if (require.main === module) {
  const [file, folder] = process.argv.slice(2);
  main(path.resolve(file), folder && path.resolve(folder)).catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

module.exports = {
  README_PREVIEW, PICTURE_WIDTHS, COLLAPSE_BELOW,
  menuItem, serveDemoPreview, openByHover, openDemoGroups, openDemoGroupsAt, takePicture, takeWidthPicture,
};
