#!/usr/bin/env python3
"""Writes Drupal modules with `zopdrupal drupal-module` and checks them as
Drupal would read them: the YAML files through a YAML parser, with the
structure Drupal expects, and the .module through PHP, both `php -l` and a
run of its hook against a small stand-in for Drupal's service container.
Menu names and selectors that YAML or PHP could trip on must come through
exactly. Usage: check-module.py ZOPDRUPAL"""
import json
import os
import subprocess
import sys
import tempfile

import yaml

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(ROOT, "examples", "demo.json")
ENGINE = os.path.join(ROOT, "preview", "engine.js")
FILES = ["js/menu-engine.js", "js/zopDynMenus.js", "js/menu.js", "js/zopDrupalSite.js"]

# Runs the module's hook with Drupal's container standing in: once on a page
# of the site's theme, once on an administration page.
HOOK_RUN = r"""
class Drupal {
  public static $admin = FALSE;
  public static function service($name) {
    if ($name !== 'router.admin_context') throw new Exception("unknown service $name");
    return new class { public function isAdminRoute() { return \Drupal::$admin; } };
  }
}
require $argv[1];
$hook = $argv[2] . '_page_attachments';
$site = []; $hook($site);
Drupal::$admin = TRUE;
$admin = []; $hook($admin);
echo json_encode([$site, $admin]);
"""

HOSTILE = [
    "it's \"quoted\": yes",
    "line\nbreak\r\n# not a comment",
    "{flow: [1, 2]} & *alias !tag |",
    "back\\slash\ttab \u0085\u2028\ufeff caf\u00e9",
    "- item\n  key: value\n---\n...",
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what)


def zopdrupal(zopdrupal_binary, *args):
    return subprocess.run([zopdrupal_binary, *args], capture_output=True, text=True)


def model_named(folder, name):
    with open(DEMO, encoding="utf-8") as f:
        model = json.load(f)
    model["menuName"] = name
    path = os.path.join(folder, "named.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(model, f)
    return path


def load_yaml(path, case):
    try:
        with open(path, encoding="utf-8") as f:
            return yaml.safe_load(f)
    except yaml.YAMLError as error:
        check(False, f"{case}: {os.path.basename(path)} is not valid YAML: {error}")
        return None


def check_module(folder, menu, block, case):
    yml = [n for n in os.listdir(folder) if n.endswith(".info.yml")]
    check(len(yml) == 1, f"{case}: one .info.yml")
    name = yml[0][: -len(".info.yml")]
    info = load_yaml(os.path.join(folder, name + ".info.yml"), case)
    libraries = load_yaml(os.path.join(folder, name + ".libraries.yml"), case)
    if info is None or libraries is None:
        return
    check(info["type"] == "module", f"{case}: type")
    check(info["core_version_requirement"] == "^10 || ^11", f"{case}: core_version_requirement")
    check(menu in info["name"] and menu in info["description"], f"{case}: the menu's name in name and description")

    check(list(libraries) == ["menu"], f"{case}: one library")
    library = libraries["menu"]
    check(list(library["js"]) == FILES, f"{case}: the files in order: {list(library['js'])}")
    check(library.get("header") is not True, f"{case}: in the footer")
    check(library["dependencies"] == ["core/drupal"], f"{case}: dependencies")
    attributes = {"data-zopdrupal-menu": menu}
    if block is not None:
        attributes["data-zopdrupal-menu-block"] = block
    page_code = library["js"]["js/zopDrupalSite.js"]
    check(page_code == {"preprocess": False, "attributes": attributes}, f"{case}: page code's entry {page_code!r}")
    for file in FILES:
        check(os.path.getsize(os.path.join(folder, file)) > 0, f"{case}: {file} written")

    module = os.path.join(folder, name + ".module")
    lint = subprocess.run(["php", "-l", module], capture_output=True, text=True)
    check(lint.returncode == 0, f"{case}: php -l: {lint.stdout}{lint.stderr}")
    run = subprocess.run(["php", "-r", HOOK_RUN, "--", module, name], capture_output=True, text=True)
    check(run.returncode == 0, f"{case}: the hook runs: {run.stdout}{run.stderr}")
    if run.returncode == 0:
        site, admin = json.loads(run.stdout)
        check(site["#attached"]["library"] == [name + "/menu"], f"{case}: the library attached: {site}")
        check("#attached" not in admin, f"{case}: nothing attached to administration pages: {admin}")
        check("route" in site["#cache"]["contexts"], f"{case}: varies by route")


def main(zopdrupal_binary):
    cases = [(f"demo, {mode} mode", ["--mode", mode], "demo", None) for mode in ("template", "menu", "complete")]
    for number, text in enumerate(HOSTILE):
        cases.append((f"hostile selector {number}", [], "demo", text))
        cases.append((f"hostile menu name {number}", None, "x" + text, None))
    with tempfile.TemporaryDirectory(prefix="zopdrupal-module-check-") as scratch:
        for case, options, menu, block in cases:
            failed_before = len(failures)
            folder = os.path.join(scratch, "module")
            subprocess.run(["rm", "-rf", folder], check=True)
            source = [DEMO, *options] if options is not None else [model_named(scratch, menu)]
            result = zopdrupal(zopdrupal_binary, "drupal-module", *source, "--engine", ENGINE, "--output", folder,
                               *(["--menu-block", block] if block is not None else []))
            check(result.returncode == 0, f"{case}: exit status {result.returncode}: {result.stderr}")
            if result.returncode == 0:
                check_module(folder, menu, block, case)
            print(("ok: " if len(failures) == failed_before else "FAILED: ") + case)
    print(f"drupal module: {len(cases)} modules checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
