// Debian's Chromium and Firefox ESR, both driven by puppeteer-core: Chromium
// over the DevTools protocol, Firefox over WebDriver BiDi. Headless, each on
// a fresh profile, never a downloaded browser.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const ENGINES = {
  chromium: {
    browser: "chrome",
    protocol: "cdp",
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"],
  },
  firefox: {
    browser: "firefox",
    protocol: "webDriverBiDi",
    executablePath: "/usr/bin/firefox-esr",
    args: [],
  },
};
const ENGINE_NAMES = Object.keys(ENGINES);
const VIEWPORT = { width: 800, height: 420 };

// Before any script of a page, collects the Content-Security-Policy
// violations it reports.
function watchPolicyViolations() {
  window.zopTestPolicyViolations = [];
  document.addEventListener("securitypolicyviolation", (event) => {
    window.zopTestPolicyViolations.push(`${event.violatedDirective} blocked ${event.blockedURI || "inline code"}`);
  });
}

async function launchBrowser(engineName) {
  const engine = ENGINES[engineName];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `zopdrupal-${engineName}-`));
  const browser = await puppeteer.launch({
    browser: engine.browser,
    protocol: engine.protocol,
    executablePath: engine.executablePath,
    headless: true,
    args: engine.args,
    defaultViewport: VIEWPORT,
    userDataDir: profile,
  });
  return {
    engineName,
    // A new page that collects the script errors it raises and, with
    // policyViolations(), the CSP violations it reports.
    async newPage() {
      const page = await browser.newPage();
      page.scriptErrors = [];
      page.on("pageerror", (error) => page.scriptErrors.push(error.message));
      await page.evaluateOnNewDocument(watchPolicyViolations);
      page.policyViolations = () => page.evaluate(() => window.zopTestPolicyViolations);
      return page;
    },
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { launchBrowser, ENGINE_NAMES };
