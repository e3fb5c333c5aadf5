// axe-core in a page: its source is evaluated through the browser's driver,
// which a page's Content-Security-Policy does not restrict, and run on the
// WCAG 2.1 A and AA rules.
"use strict";

const fs = require("fs");

const AXE_SOURCE = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const WCAG_21_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

// The violations in `page`, each as "rule: target, target" for a readable
// assertion message.
async function accessibilityViolations(page) {
  await page.evaluate(AXE_SOURCE);
  return page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: "tag", values: tags } });
    return result.violations.map((violation) =>
      `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`);
  }, WCAG_21_AA);
}

module.exports = { accessibilityViolations };
