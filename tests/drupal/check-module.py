#!/usr/bin/env python3
"""Writes Drupal modules with `zopdrupal drupal-module` and checks them as
Drupal would read them: the YAML files through a YAML 1.1 parser (PyYAML)
and through Symfony YAML with the flags Drupal gives it, with the structure
Drupal expects, and the .module through `php -l` (its hooks run on a real
Drupal site in the real-Drupal suite, tests/drupal-site/). Menu names and
selectors that YAML or PHP could trip on must come through exactly.
Symfony YAML is taken from the Drupal codebase ZOP_DRUPAL_CODEBASE
(scripts/test-drupal.sh gives it); without one, those checks are left out.
Usage: check-module.py ZOPDRUPAL"""
import json
import os
import subprocess
import sys
import tempfile

import yaml

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(ROOT, "examples", "demo.json")
ENGINE = os.path.join(ROOT, "tests", "support", "recording-engine.js")
FILES = ["js/menu-engine.js", "js/zopDynMenus.js", "js/menu.js", "js/zopDrupalSite.js"]

# Reads the YAML files given as Drupal does (Symfony's parser, custom tags
# allowed) and prints what they hold as JSON.
SYMFONY_READ = r"""
$vendor = $argv[1];
spl_autoload_register(function ($class) use ($vendor) {
  $prefix = 'Symfony\\Component\\Yaml\\';
  if (strncmp($class, $prefix, strlen($prefix)) === 0) {
    require "$vendor/symfony/yaml/" . str_replace('\\', '/', substr($class, strlen($prefix))) . '.php';
  }
});
require "$vendor/symfony/polyfill-ctype/bootstrap.php";
require "$vendor/symfony/deprecation-contracts/function.php";
$read = [];
foreach (array_slice($argv, 2) as $file) {
  $read[] = (new Symfony\Component\Yaml\Parser())->parse(file_get_contents($file), Symfony\Component\Yaml\Yaml::PARSE_CUSTOM_TAGS);
}
echo json_encode($read, JSON_THROW_ON_ERROR);
"""

# Texts that YAML readers refuse or alter unless they are escaped: the line
# and paragraph separators and the next line (folded with the spaces around
# them), the non-characters U+FFFE and U+FFFF, DEL and a C1 control
# (refused), the byte order mark; and characters that must stay as they are.
HOSTILE = [
    "it's \"quoted\": yes",
    "line\nbreak\r\n# not a comment",
    "{flow: [1, 2]} & *alias !tag |",
    "back\\slash\ttab \u0085\u2028\ufeff caf\u00e9",
    "- item\n  key: value\n---\n...",
    "a \u2028 b \u2029 c\u0085 d \ufffe \uffff \x7f \u009b \ufeff",
    "kept: \u00a0 \ufffd \ufdd0 \U0001F354 \u202e",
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


def symfony_vendor():
    """The vendor/ folder that holds Symfony YAML, or None where there is no
    Drupal codebase."""
    codebase = os.environ.get("ZOP_DRUPAL_CODEBASE")
    return os.path.join(codebase, "vendor") if codebase else None


def php_shape(value):
    """`value` as PHP's one kind of array shows it in JSON: an empty mapping as []."""
    if isinstance(value, dict):
        return {key: php_shape(item) for key, item in value.items()} if value else []
    if isinstance(value, list):
        return [php_shape(item) for item in value]
    return value


def check_symfony_reads(vendor, paths, expected, case):
    run = subprocess.run(["php", "-r", SYMFONY_READ, "--", vendor, *paths], capture_output=True, text=True)
    check(run.returncode == 0, f"{case}: Symfony YAML reads the files: {run.stdout}{run.stderr}")
    if run.returncode == 0:
        read = json.loads(run.stdout)
        check(read == php_shape(expected), f"{case}: Symfony YAML reads {read!r}, PyYAML {expected!r}")


def check_module(folder, menu, block, case, vendor):
    yml = [n for n in os.listdir(folder) if n.endswith(".info.yml")]
    check(len(yml) == 1, f"{case}: one .info.yml")
    name = yml[0][: -len(".info.yml")]
    yaml_files = [os.path.join(folder, name + ".info.yml"), os.path.join(folder, name + ".libraries.yml")]
    info, libraries = (load_yaml(path, case) for path in yaml_files)
    if info is None or libraries is None:
        return
    if vendor is not None:
        check_symfony_reads(vendor, yaml_files, [info, libraries], case)
    check(info["type"] == "module", f"{case}: type")
    check(info["core_version_requirement"] == "^10 || ^11", f"{case}: core_version_requirement")
    check(menu in info["name"] and menu in info["description"], f"{case}: the menu's name in name and description")

    check(list(libraries) == ["menu"], f"{case}: one library")
    library = libraries["menu"]
    check(list(library["js"]) == FILES, f"{case}: the files in order: {list(library['js'])}")
    check(library.get("header") is not True, f"{case}: in the footer")
    check(library["dependencies"] == ["core/drupal"], f"{case}: dependencies")
    attributes = {"data-zopdrupal-menu": menu, "data-zopdrupal-drupal-menu": "main"}
    if block is not None:
        attributes["data-zopdrupal-menu-block"] = block
    page_code = library["js"]["js/zopDrupalSite.js"]
    check(page_code == {"preprocess": False, "attributes": attributes}, f"{case}: page code's entry {page_code!r}")
    for file in FILES:
        check(os.path.getsize(os.path.join(folder, file)) > 0, f"{case}: {file} written")

    module = os.path.join(folder, name + ".module")
    lint = subprocess.run(["php", "-l", module], capture_output=True, text=True)
    check(lint.returncode == 0, f"{case}: php -l: {lint.stdout}{lint.stderr}")
    check(f"function {name}_page_attachments(" in open(module, encoding="utf-8").read(),
          f"{case}: the hook is named after the module")


def main(zopdrupal_binary):
    cases = [(f"demo, {mode} mode", ["--mode", mode], "demo", None) for mode in ("template", "menu", "complete")]
    for number, text in enumerate(HOSTILE):
        cases.append((f"hostile selector {number}", [], "demo", text))
        cases.append((f"hostile menu name {number}", None, "x" + text, None))
    vendor = symfony_vendor()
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
                check_module(folder, menu, block, case, vendor)
            print(("ok: " if len(failures) == failed_before else "FAILED: ") + case)
    print(f"drupal module: {len(cases)} modules checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
