// The test site that scripts/test-drupal-site.sh installed and serves:
// drush, its database, its caches, its administrator's session, and the
// module written into it by `zopdrupal drupal-module`.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const { execFileSync } = require("child_process");
const { ROOT, zopdrupal } = require("../../browser/support/project.js");

const CODEBASE = process.env.ZOP_DRUPAL_ROOT;
const BASE_URL = process.env.ZOP_DRUPAL_URL;
if (!CODEBASE || !BASE_URL) throw new Error("run these tests through scripts/test-drupal-site.sh");
const WEB = path.join(CODEBASE, "web");
const DATABASE = path.join(WEB, "sites/default/files/.ht.sqlite");
const SERVICES_FILE = path.join(WEB, "sites/default/services.yml");
const MODULE = "zopdrupal_demo";
const MODULE_DIR = path.join(WEB, "modules/custom", MODULE);
const MODEL = path.join(ROOT, "examples/demo.json");
const MENU = JSON.parse(fs.readFileSync(path.join(__dirname, "../site-menu.json"), "utf8"));

function drush(...args) {
  return execFileSync("php", [path.join(CODEBASE, "vendor/drush/drush/drush"), `--root=${WEB}`, `--uri=${BASE_URL}`, ...args],
    { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
}

// Runs PHP on the site's SQLite database, without booting Drupal: fast
// enough to run after every page. `code` sees $db (PDO) and $args, and
// echoes JSON.
function onDatabase(code, ...args) {
  const program = `$db = new PDO('sqlite:' . $argv[1]); $args = array_slice($argv, 2); ${code}`;
  return JSON.parse(execFileSync("php", ["-r", program, DATABASE, ...args], { encoding: "utf8" }));
}

// Empties the caches a page view fills, so that the next view builds the
// page anew: the page cache, the dynamic page cache and the render cache.
function coldCaches() {
  onDatabase(`foreach (['cache_page', 'cache_dynamic_page_cache', 'cache_render'] as $t) {
    if ($db->query("SELECT 1 FROM sqlite_master WHERE name = '$t'")->fetch()) $db->exec("DELETE FROM $t");
  } echo 1;`);
}

// The highest log entry id, and the PHP messages logged after `since`.
const lastLogEntry = () => onDatabase("echo (int) $db->query('SELECT MAX(wid) FROM watchdog')->fetchColumn();");
function phpMessagesSince(since) {
  return onDatabase(`$q = $db->prepare("SELECT message, variables FROM watchdog WHERE type = 'php' AND wid > ?");
    $q->execute([$args[0]]);
    echo json_encode(array_map(fn($r) => strtr($r['message'], array_map('strval', @unserialize($r['variables']) ?: [])),
      $q->fetchAll(PDO::FETCH_ASSOC)));`, String(since));
}

// GET with an optional cookie, without following redirects.
function get(urlPath, cookie) {
  return new Promise((resolve, reject) => {
    const request = http.get(new URL(urlPath, BASE_URL), { headers: cookie ? { cookie } : {} }, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => { body += chunk; });
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body }));
    });
    request.on("error", reject);
  });
}

// The administrator's session cookie ("name=value"), through a one-time
// login link.
async function administratorSession() {
  const link = drush("user:login", "--uid=1", "--no-browser").trim();
  const response = await get(new URL(link).pathname);
  const session = (response.headers["set-cookie"] || []).map((c) => c.split(";")[0]).find((c) => /^S?SESS/.test(c));
  if (!session) throw new Error(`no session from ${link}: HTTP ${response.status}`);
  const [name, value] = session.split("=");
  return { name, value, header: session };
}

// The project's own engine, as the module gets it.
function engineFile(directory) {
  const file = path.join(directory, "engine.js");
  zopdrupal("engine", "--output", file);
  return file;
}

// Writes the module for `options` (drupal-module arguments after the model).
function writeModule(engine, ...options) {
  zopdrupal("drupal-module", MODEL, "--engine", engine, "--output", MODULE_DIR, ...options);
}

// Whether the codebase has the contributed theme `name` (any Drupal 10
// codebase may stand in for the project's).
const hasTheme = (name) => ["themes/contrib", "themes"].some((dir) => fs.existsSync(path.join(WEB, dir, name)));

const isEnabled = () => onDatabase(`$v = $db->query("SELECT value FROM key_value WHERE collection = 'system.schema' AND name = '${MODULE}'")->fetchColumn(); echo json_encode($v !== false);`);

// core's renderer settings with the main menu's tag among the conditions
// that make a placeholder: BigPipe then streams the main menu block to
// visitors with a session.
const BIG_PIPE_SERVICES = `parameters:
  renderer.config:
    required_cache_contexts: ['languages:language_interface', 'theme', 'user.permissions']
    auto_placeholder_conditions:
      max-age: 0
      contexts: ['session', 'user']
      tags: ['config:system.menu.main']
    debug: false
`;

// The site set for one combination: the front-end theme, CSS/JS
// aggregation, the main menu block streamed by BigPipe for visitors with a
// session (core 10.2 renders it in place unless told), and the module, in
// the given mode, enabled. Caches cleared, so the next views are cold.
function configure({ theme, aggregation, bigPipe }, engine, ...moduleOptions) {
  writeModule(engine, ...moduleOptions);
  if (!isEnabled()) drush("pm:install", "-y", MODULE);
  if (theme !== "olivero" && theme !== "stark") drush("theme:install", "-y", theme);
  if (theme === "stark") drush("theme:install", "-y", "stark");
  drush("config:set", "-y", "system.theme", "default", theme);
  for (const kind of ["css", "js"]) drush("config:set", "-y", "system.performance", `${kind}.preprocess`, aggregation ? "1" : "0");
  if (bigPipe) fs.writeFileSync(SERVICES_FILE, BIG_PIPE_SERVICES);
  else fs.rmSync(SERVICES_FILE, { force: true });
  drush("cache:rebuild");
}

// What a visitor should get in drupalSettings: the site's links that are
// enabled and that the visitor may use, in the settings' shape (`active`
// is checked apart).
function expectedLinks(administrator, links = MENU.links) {
  return links.filter((l) => !l.hidden && (administrator || !l.adminOnly)).map((l) => ({
    title: l.title,
    url: l.url,
    description: l.description || null,
    target: l.target || null,
    children: expectedLinks(administrator, l.children || []),
  }));
}

function renameLink(from, to) {
  drush("php:eval", `$l = current(\\Drupal::entityTypeManager()->getStorage('menu_link_content')->loadByProperties(['title' => ${JSON.stringify(from)}])); $l->set('title', ${JSON.stringify(to)})->save();`);
}

// What the site holds that names the module: configuration (names and
// values), key-value entries such as state and schema versions, and public
// files (names and contents) but Drupal's own caches of CSS, JS and Twig.
function footprint() {
  const stored = onDatabase(`$like = '%' . $args[0] . '%';
    $q = $db->prepare("SELECT 'config ' || collection || ':' || name FROM config WHERE name LIKE ? OR CAST(data AS TEXT) LIKE ?
      UNION ALL SELECT 'key_value ' || collection || ':' || name FROM key_value WHERE name LIKE ? OR CAST(value AS TEXT) LIKE ?");
    $q->execute([$like, $like, $like, $like]);
    echo json_encode($q->fetchAll(PDO::FETCH_COLUMN));`, MODULE);
  const files = [];
  const walk = (dir, relative) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const name = path.posix.join(relative, entry.name);
      const file = path.join(dir, entry.name);
      if (/^(css|js|php)$|^\.ht\.sqlite/.test(name)) continue;
      if (entry.isDirectory()) walk(file, name);
      else if (name.includes(MODULE) || fs.readFileSync(file).includes(MODULE)) files.push(`file ${name}`);
    }
  };
  walk(path.join(WEB, "sites/default/files"), "");
  return [...stored, ...files];
}

module.exports = {
  BASE_URL, CODEBASE, MODULE, MODULE_DIR, MENU,
  drush, hasTheme, coldCaches, lastLogEntry, phpMessagesSince, get, administratorSession, engineFile, writeModule,
  configure, isEnabled, expectedLinks, renameLink, footprint,
};
