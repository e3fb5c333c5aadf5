// The link check: GitHub's heading anchors, and which links it takes for
// broken, on a small tree of its own.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { slug, anchors, check } = require("../../scripts/check-links.js");

test("a heading's anchor is named as GitHub names it", () => {
  const cases = [
    ["Sizes and speed", "sizes-and-speed"],
    ["The Drupal page code's tests", "the-drupal-page-codes-tests"],
    ["`zopdrupal drupal-module`: the module", "zopdrupal-drupal-module-the-module"],
    ["Where the Windows and Linux builds differ  ", "where-the-windows-and-linux-builds-differ"],
    ["A -- B (C) & D", "a----b-c--d"],
    ["Über ça 2.0", "über-ça-20"],
    ["See [the page](other.md) <em>now</em>", "see-the-page-now"],
    ["snake_case_name", "snake_case_name"],
  ];
  for (const [heading, expected] of cases) assert.strictEqual(slug(heading), expected, heading);
});

test("a page offers its headings' anchors, repeated ones numbered, and its HTML ids", () => {
  const page = [
    "# Tests", "", "## Tests", "", "Tests", "-----", "",
    "```", "# not a heading", "```", "",
    "Tests-1", "=======", "",
    '<a id="kept-anchor"></a>', "",
    "- a list item", "---",
  ].join("\n");
  assert.deepStrictEqual([...anchors(page)].sort(),
                         ["kept-anchor", "tests", "tests-1", "tests-1-1", "tests-2"]);
});

test("every relative link and anchor is checked, and only those", () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "check-links-"));
  const write = (file, text) => {
    fs.mkdirSync(path.dirname(path.join(root, file)), { recursive: true });
    fs.writeFileSync(path.join(root, file), text);
  };
  write("docs/page.md", "# The page\n\n## A section\n");
  write("docs/picture.png", "");
  write("src/code.js", "");
  write("build/out.md", "# Built\n");
  const known = new Set(["docs", "docs/page.md", "docs/picture.png", "src", "src/code.js"]);

  const cases = [
    // [link as written in README.md, the problem reported or null]
    ["[page](docs/page.md)", null],
    ["[section](docs/page.md#a-section)", null],
    ["![a picture](docs/picture.png 'its title')", null],
    ["[a folder](src/)", null],
    ["[the top](#the-readme)", null],
    ["[one's\nwrapped text](<docs/page.md#the-page>)", null],
    ["[from the root](/docs/page.md)", null],
    ["[external](https://example.org/none.md) [mail](mailto:a@b.c) [//host](//example.org/x)", null],
    ["`[in code](missing.md)`\n\n```\n[in a block](missing.md)\n```", null],
    ["[missing](docs/none.md)", "no such file or folder in the tree: docs/none.md"],
    ["[no heading](docs/page.md#another-section)", 'no heading or anchor "another-section" in docs/page.md'],
    ["[own page](#nowhere)", 'no heading or anchor "nowhere" in README.md'],
    ["[not known to git](build/out.md)", "no such file or folder in the tree: build/out.md"],
    ["[outside](../elsewhere.md)", "leads out of the tree"],
    ["[code line](src/code.js#L3)", "an anchor in src/code.js, which is not a Markdown file"],
    ["[reference]: docs/gone.md", "no such file or folder in the tree: docs/gone.md"],
  ];
  for (const [link, problem] of cases) {
    write("README.md", `# The README\n\n${link}\n`);
    const { failures } = check(root, ["README.md"], new Set([...known, "README.md"]));
    assert.deepStrictEqual(failures.map((f) => f.replace(/^README\.md:\d+: .*?: /s, "")),
                           problem === null ? [] : [problem], link);
  }
  fs.rmSync(root, { recursive: true });
});

test("a broken link is reported with its file and line, the others counted", () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "check-links-"));
  fs.writeFileSync(path.join(root, "a.md"), "# A\n\n[b](b.md)\n[A](#a)\n\n[gone](#gone)\n");
  fs.writeFileSync(path.join(root, "b.md"), "[a](a.md#a)\n");
  const result = check(root, ["a.md", "b.md"], new Set(["a.md", "b.md"]));
  assert.deepStrictEqual(result, { passed: 3, failures: ['a.md:6: #gone: no heading or anchor "gone" in a.md'] });
  fs.rmSync(root, { recursive: true });
});
