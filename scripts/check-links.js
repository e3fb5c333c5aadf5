#!/usr/bin/env node
// Checks that every relative link, picture and #anchor in the tree's
// Markdown files leads somewhere: to a file or folder that git knows (so
// that it exists on the hosted copy too, not only in a build folder here)
// and, with an anchor, to a heading of a Markdown file, named as GitHub
// names headings. Links with a scheme (https:, mailto:) or starting with //
// lead out of the tree and are not followed.
//
// Usage: node scripts/check-links.js [FILE.md ...]
// Without files it checks every Markdown file git knows, tracked or new and
// not ignored. It prints one "FAILED - FILE:LINE: TARGET: why" line per
// broken link and ends with "links: N passed, N failed".
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { execFileSync } = require("node:child_process");

// Replaces every character of MATCH but line ends with a space, so that
// what is blanked out keeps the text's line numbers and offsets.
function blank(match) {
  return match.replace(/[^\n]/g, " ");
}

const FENCE = /^ {0,3}(`{3,}|~{3,})/;

// The text with its fenced code blocks blanked out: what they hold is
// neither a link nor a heading.
function withoutFencedCode(text) {
  const lines = text.split("\n");
  let fence = null;
  for (let i = 0; i < lines.length; i++) {
    const opening = FENCE.exec(lines[i]);
    if (fence === null) {
      if (opening) {
        fence = opening[1];
        lines[i] = blank(lines[i]);
      }
      continue;
    }
    const closes = opening && opening[1][0] === fence[0] && opening[1].length >= fence.length &&
      lines[i].trim() === opening[1];
    lines[i] = blank(lines[i]);
    if (closes) fence = null;
  }
  return lines.join("\n");
}

// The text with its code, fenced or in backticks, blanked out.
function withoutCode(text) {
  return withoutFencedCode(text).replace(/(`+)[^`][\s\S]*?(?<!`)\1(?!`)/g, blank);
}

// The anchor GitHub gives a heading: its text without markup, in lower
// case, with everything but letters, digits, "_", "-" and spaces dropped
// and each space made a "-".
function slug(heading) {
  return heading
    .replace(/!?\[([^\]]*)\]\([^)]*\)/g, "$1")
    .replace(/<[^>]*>/g, "")
    .trim()
    .toLowerCase()
    .replace(/[^\p{L}\p{M}\p{N}\p{Pc} -]/gu, "")
    .replace(/ /g, "-");
}

// The headings' texts in order: "# Text" ones and underlined ones.
function headings(text) {
  const lines = withoutFencedCode(text).split("\n");
  const found = [];
  lines.forEach((line, i) => {
    const atx = /^ {0,3}#{1,6}(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$/.exec(line);
    if (atx) {
      found.push(atx[1] || "");
    } else if (/^ {0,3}(=+|-+)[ \t]*$/.test(line) && i > 0 && /^ {0,3}[^\s|>*+#-]/.test(lines[i - 1]) &&
               !/^ {0,3}\d+[.)]\s/.test(lines[i - 1])) {
      found.push(lines[i - 1]);
    }
  });
  return found;
}

// Every anchor a Markdown text offers: its headings' (a repeated one gets
// "-1", "-2", ... as on GitHub) and the ids and names of its HTML elements.
function anchors(text) {
  const result = new Set();
  const repeats = new Map();
  for (const heading of headings(text)) {
    const base = slug(heading);
    let anchor = base;
    while (result.has(anchor)) {
      repeats.set(base, (repeats.get(base) || 0) + 1);
      anchor = `${base}-${repeats.get(base)}`;
    }
    result.add(anchor);
  }
  for (const match of withoutFencedCode(text).matchAll(/<[a-z][^>]*?\s(?:id|name)="([^"]+)"/gi)) {
    result.add(match[1]);
  }
  return result;
}

const INLINE_LINK =
  /!?\[(?:[^\[\]\\]|\\.|\[[^\]]*\])*\]\(\s*(<[^>\n]*>|[^\s()]*(?:\([^\s()]*\)[^\s()]*)*)(?:\s+(?:"[^"]*"|'[^']*'|\([^)]*\)))?\s*\)/g;
const REFERENCE_DEFINITION = /^ {0,3}\[[^\]]+\]:[ \t]*(<[^>\n]*>|\S+)/gm;

// Every link target of a Markdown text with its line: inline links and
// pictures, and reference definitions; none from code.
function links(text) {
  const prose = withoutCode(text);
  const lineOf = (offset) => prose.slice(0, offset).split("\n").length;
  const found = [];
  for (const pattern of [INLINE_LINK, REFERENCE_DEFINITION]) {
    for (const match of prose.matchAll(pattern)) {
      found.push({ line: lineOf(match.index), target: match[1].replace(/^<(.*)>$/, "$1") });
    }
  }
  return found.sort((a, b) => a.line - b.line);
}

// The percent-encoded TEXT decoded, or null where it cannot be.
function decoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return null;
  }
}

function leadsOutOfTheTree(target) {
  return /^[a-z][a-z0-9+.-]*:/i.test(target) || target.startsWith("//");
}

// What is wrong with TARGET, a link in FILE (a path relative to ROOT), or
// null when it resolves. KNOWN holds the tree's files and folders, relative
// to ROOT; anchorsOf(FILE) gives a Markdown file's anchors.
function problemOf(root, file, target, known, anchorsOf) {
  const hash = target.indexOf("#");
  const pathPart = (hash < 0 ? target : target.slice(0, hash)).replace(/\?.*$/, "");
  let linked = file;
  if (pathPart !== "") {
    const linkedPath = decoded(pathPart);
    if (linkedPath === null) return "not a valid percent-encoded path";
    const base = linkedPath.startsWith("/") ? "." : path.posix.dirname(file);
    linked = path.posix.normalize(path.posix.join(base, linkedPath)).replace(/\/$/, "");
    if (linked === ".." || linked.startsWith("../")) return "leads out of the tree";
    if (!(linked === "." || known.has(linked)) || !fs.existsSync(path.join(root, linked))) {
      return `no such file or folder in the tree: ${linked}`;
    }
  }
  if (hash < 0 || hash === target.length - 1) return null;
  const anchor = decoded(target.slice(hash + 1));
  if (anchor === null) return "not a valid percent-encoded anchor";
  if (!/\.md$/i.test(linked)) return `an anchor in ${linked}, which is not a Markdown file`;
  return anchorsOf(linked).has(anchor) ? null : `no heading or anchor "${anchor}" in ${linked}`;
}

// Checks FILES (Markdown files, relative to ROOT) against the tree's files
// and folders KNOWN; answers how many links resolved and what is wrong with
// the others.
function check(root, files, known) {
  const cache = new Map();
  const anchorsOf = (file) => {
    if (!cache.has(file)) cache.set(file, anchors(fs.readFileSync(path.join(root, file), "utf8")));
    return cache.get(file);
  };
  let passed = 0;
  const failures = [];
  for (const file of files) {
    for (const { line, target } of links(fs.readFileSync(path.join(root, file), "utf8"))) {
      if (leadsOutOfTheTree(target)) continue;
      const problem = problemOf(root, file, target, known, anchorsOf);
      if (problem === null) passed++;
      else failures.push(`${file}:${line}: ${target}: ${problem}`);
    }
  }
  return { passed, failures };
}

// The tree's files as git knows them, tracked or new and not ignored, with
// every folder above them.
function knownPaths(root) {
  const listing = execFileSync("git", ["ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                               { cwd: root, encoding: "utf8", maxBuffer: 64 << 20 });
  const known = new Set();
  for (const file of listing.split("\0").filter(Boolean)) {
    for (let p = file; p !== "."; p = path.posix.dirname(p)) known.add(p);
  }
  return known;
}

function main(argv) {
  const root = path.resolve(__dirname, "..");
  const known = knownPaths(root);
  const files = argv.length > 0
    ? argv.map((f) => path.relative(root, path.resolve(f)).split(path.sep).join("/"))
    : [...known].filter((p) => /\.md$/i.test(p) && fs.existsSync(path.join(root, p))).sort();
  const { passed, failures } = check(root, files, known);
  for (const failure of failures) console.log(`FAILED - ${failure}`);
  console.log(`links: ${passed} passed, ${failures.length} failed`);
  return failures.length === 0 ? 0 : 1;
}

module.exports = { slug, anchors, links, check };

if (require.main === module) process.exitCode = main(process.argv.slice(2));
