// The stylesheets of two of Drupal's front-end themes, Olivero (core) and
// Bootstrap 5 (contributed), as one text each, from the Drupal codebase
// ZOP_DRUPAL_CODEBASE (scripts/test-browser.sh gives it, taking the themes
// from the shared archive where no codebase is given).
"use strict";

const fs = require("fs");
const path = require("path");

const THEMES = {
  olivero: ["web/core/themes/olivero/css"],
  bootstrap5: ["web/themes/contrib/bootstrap5/dist/bootstrap/5.3.3/dist/css/bootstrap.min.css",
    "web/themes/contrib/bootstrap5/css"],
};

// Every .css file under `entry` (a file or a folder), in name order; print
// and editor styles left out, as a page on screen does not load them.
function cssFiles(entry) {
  if (!fs.statSync(entry).isDirectory()) return [entry];
  return fs.readdirSync(entry, { recursive: true }).sort()
    .filter((name) => name.endsWith(".css") && !/print|ck5|ckeditor|maintenance/.test(name))
    .map((name) => path.join(entry, name));
}

// The themes' texts, without their web fonts, whose files are not served.
function readThemes(codebase) {
  const themes = {};
  for (const [name, entries] of Object.entries(THEMES)) {
    themes[name] = entries.flatMap((entry) => cssFiles(path.join(codebase, entry)))
      .map((file) => fs.readFileSync(file, "utf8")).join("\n").replace(/@font-face\s*\{[^}]*\}/g, "");
  }
  return themes;
}

// { themes: { olivero, bootstrap5 } }, or { missing: why } without a codebase.
function drupalThemeStylesheets() {
  const codebase = process.env.ZOP_DRUPAL_CODEBASE;
  if (!codebase) return { missing: "no Drupal codebase (ZOP_DRUPAL_CODEBASE)" };
  return { themes: readThemes(codebase) };
}

module.exports = { drupalThemeStylesheets, THEME_PATHS: Object.values(THEMES).flat() };
