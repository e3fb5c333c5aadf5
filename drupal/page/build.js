#!/usr/bin/env node
// Makes the shipped Drupal page code from its readable source:
//   node drupal/page/build.js SOURCE OUTPUT
// with the runtime library's build machinery: one line of printable ASCII,
// safe inside a script element, the same program statement for statement.
"use strict";

const { main, checkOneLineScript } = require("../../runtime/build.js");

function checkPageCode(text) {
  checkOneLineScript(text, "zopDrupalSite.js");
}

module.exports = { checkPageCode };

if (require.main === module) main(checkPageCode);
