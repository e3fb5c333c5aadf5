// The README's picture: the demo menu in menu-only mode, filled with the
// links of examples/site-menu.html by the page code, as
// `zopdrupal preview examples/demo.json --mode menu --site-menu
// examples/site-menu.html` shows it in Chromium, with "Services" and its
// "Hosting" open. Writes it to the PNG file it is given.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const support = path.join(__dirname, "../../tests/browser/support");
const { launchBrowser } = require(path.join(support, "browser.js"));
const { serveFiles, html } = require(path.join(support, "server.js"));
const { ROOT, zopdrupal } = require(path.join(support, "project.js"));
const { openDemoGroups, takePicture } = require(path.join(support, "preview-picture.js"));

async function main(file) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), "zopdrupal-picture-"));
  const preview = path.join(directory, "site-menu-preview.html");
  // Run from the project's folder, so that the caption names the examples as the README does.
  process.chdir(ROOT);
  zopdrupal("preview", "examples/demo.json", "--mode", "menu", "--site-menu", "examples/site-menu.html",
    "--output", preview);
  const server = await serveFiles({ "/preview.html": html(fs.readFileSync(preview)) });
  const browser = await launchBrowser("chromium");
  try {
    const page = await browser.newPage();
    await page.goto(`${server.origin}/preview.html`);
    await openDemoGroups(page);
    await takePicture(page, file);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(directory, { recursive: true, force: true });
  }
}

main(path.resolve(process.argv[2])).catch((error) => {
  console.error(error);
  process.exit(1);
});
