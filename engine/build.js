#!/usr/bin/env node
// Makes the shipped menu engine from its readable source:
//   node engine/build.js SOURCE OUTPUT
// with the runtime library's build machinery: one line of printable ASCII,
// safe inside a script element, the same program statement for statement.
// Every visitor downloads the engine, so the build also holds it to a size.
"use strict";

const zlib = require("zlib");
const { main, checkOneLineScript, BuildError } = require("../runtime/build.js");

const GZIPPED_LIMIT = 6000;

function gzippedSize(text) {
  return zlib.gzipSync(Buffer.from(text, "latin1"), { level: 9 }).length;
}

function checkEngine(text) {
  checkOneLineScript(text, "zopMenuEngine.js");
  const size = gzippedSize(text);
  if (size > GZIPPED_LIMIT) throw new BuildError(`${size} bytes gzipped, more than ${GZIPPED_LIMIT}`);
}

main(checkEngine);
