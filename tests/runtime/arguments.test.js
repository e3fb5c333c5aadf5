// Argument strings: splitting, value types, escaping, and which names may be set.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { loadPage } = require("./harness.js");

// Applies `args` to a new item (the object that takes any name) and returns it.
function settle(page, args) {
  page.context.args = args;
  return page.run("new Menu().newItem(args)");
}

test("settings become properties with texts and numbers told apart", () => {
  const page = loadPage();
  const cases = [
    ["name=a;color0=#FF0000;padding0=3;margin0=2,1", { name: "a", color0: "#FF0000", padding0: 3, margin0: "2,1" }],
    ["a= 5 ;b=0x10;c=010;d=08;e=-1;f=1e3;g=.5", { a: 5, b: 16, c: 8, d: 8, e: -1, f: 1000, g: 0.5 }],
    ["a=   ;b=1,5;c=5px;d=Infinity;e=0x", { a: "   ", b: "1,5", c: "5px", d: Infinity, e: "0x" }],
    ["name=", { name: "''" }],
    ["a=1;;b=2;", { a: 1, b: 2 }],
    ["text0=x;y;z=1", { text0: "x;y", z: 1 }],
    ["text0=x;;y", { text0: "x;y" }],
    ["name=a=b", { name: "a=b" }],
    ["padding0=1;padding0=2", { padding0: 2 }],
    ["text0=<span style=\"color:red;font-weight:bold\">x</span>;url=p.htm",
      { text0: "<span style=\"color:red;font-weight:bold\">x</span>", url: "p.htm" }],
    ["text0=<b>x</b>;text1=<i>y</i>", { text0: "<b>x</b>;text1=<i>y</i>", text1: undefined }],
    ["text0=a;<a href=x>b</a>", { text0: "a;<a href=x>b</a>" }],
    [" status = x ", { status: " x " }],
  ];
  for (const [args, expected] of cases) {
    const item = settle(page, args);
    for (const [name, value] of Object.entries(expected)) assert.equal(item[name], value, `${args} -> ${name}`);
  }
});

test("evl returns one assignment text per closed setting, at the piece that closed it", () => {
  const page = loadPage();
  assert.deepEqual([...page.run('evl("a=1;;b=x;")')], ["", "", "a=1;", "", "b=\"x\";"]);
  assert.deepEqual([...page.run('evl("t=a\\"b\\\\\\\\c;n=")')], ["", "t=\"a\\\"b\\\\\\\\c\";", "n=\"''\";"]);
});

test("texts with quotes, backslashes and the old placeholder arrive unchanged", () => {
  const page = loadPage();
  for (const value of ["a\"b", "c:\\dir\\", "\\\"", "x@@##y", "@@##", "\\@@##\"", "\"+alert(1)+\""]) {
    assert.equal(settle(page, "text0=" + value).text0, value);
  }
  assert.equal(page.run('dqr("a\\"b\\\\c@@##")'), "a\\\"b\\\\c@@##");
  assert.equal(page.run('Tr("  a b  ")'), "a b");
  assert.equal(page.run('Tr("\\ta ")'), "\ta");
});

test("a dotted path of property names sets a nested property", () => {
  const page = loadPage();
  page.run("var it = new Menu().newItem('text0=x'); it.extra = {};");
  page.run("evl(' extra . deep =7;extra.word=w', it)");
  assert.equal(page.run("it.extra.deep + it.extra.word"), "7w");
});

test("a name that is not a property path throws before any of its setting is evaluated", () => {
  const page = loadPage();
  page.run("var hits = 0; function alert() { hits++; return 'k'; } var x = {};");
  const names = ["x[alert(1)]", "alert(1)||x", "__proto__", "a.prototype", "constructor",
    "a.constructor.b", "x.__proto__.polluted", "", "1a", "a..b", "a b", "a-b", "a//", "a\tb"];
  for (const name of names) {
    page.context.args = "color0=#111111;" + name + "=" + "alert(2);color1=#222222";
    assert.throws(() => page.run("st = null; new ItemStyle(args)"), (e) => e.name === "Error" && /setting name/.test(e.message), name);
    // The style was entered in its registry; the settings before the bad one stay.
    const st = page.run("ISC[ISC.length - 1]");
    assert.equal(st.color0, "#111111");
    assert.equal(st.color1, "#FFFFFF");
  }
  assert.equal(page.run("hits"), 0);
  assert.equal(page.run("({}).polluted"), undefined);
});

test("a dotted setting passes only through library objects and plain data objects held as own properties", () => {
  const page = loadPage();
  page.run(`var hits = 0, it = new Menu().newItem("text0=x");
    Item.prototype.shared = {};
    it.list = [];
    it.maker = function () {};
    Object.defineProperty(it, "getter", { get: function () { hits++; return {}; } });`);
  const refused = ["items.push.call", "newGroup.bind.apply", "list.x", "maker.x", "shared.x", "getter.x",
    "toString.x", "hasOwnProperty.call", "missing.x", "text0.length", "index.x"];
  for (const name of refused) {
    page.context.args = "url=a;" + name + "=1;status=b";
    const holder = name == "items.push.call" ? "new Menu(args)" : "evl(args, it)";
    assert.throws(() => page.run(holder), (e) => e.name === "Error" && /setting name/.test(e.message), name);
    if (holder != "new Menu(args)") assert.equal(page.run("it.url + (it.status == null)"), "atrue", name);
    page.run("it.url = null");
  }
  assert.equal(page.run("typeof [].push.call + typeof (function () {}).bind.apply"), "functionfunction");
  assert.equal(page.run("hits + it.list.length"), 0);
  assert.equal(page.run("Item.prototype.shared.x"), undefined);

  // Library objects and plain data objects still take settings: a style held
  // by a menu, an item's group, a group style, objects with and without a
  // prototype.
  page.run(`var m = new Menu(); m.style = new ItemStyle(); m.gs = CopyGroupStyle(new GroupStyle(), "g");
    it.newGroup(); it.bag = Object.create(null); it.bag.inner = {};`);
  page.run("evl('style.color0=#FF0000;gs.bgcolor=#000000', m); evl('submenu.visible=0;bag.inner.deep=7', it)");
  assert.equal(page.run("m.style.color0 + m.gs.bgcolor + it.submenu.visible + it.bag.inner.deep"), "#FF0000#00000007");
});

// The reading the library had when it ran each setting as a script
// assignment: texts as double-quoted literals, numbers as numeric literals.
function literalReading(value) {
  const w = value.replace(/\\/g, "\\\\").replace(/"/g, "\\\"");
  const isText = w.replace(/^ +| +$/g, "") === "" || isNaN(w);
  try {
    return { value: (0, eval)(`(${isText ? `"${w === "" ? "''" : w}"` : w})`) };
  } catch (e) {
    return { error: e.name };
  }
}

function libraryReading(page, value) {
  page.context.args = "x=" + value;
  try {
    return { value: page.run("new Menu().newItem(args).x") };
  } catch (e) {
    return { error: e.name };
  }
}

// Values at the edges of what reads as a number: signs, legacy octal and the
// decimals it is not, fractions and exponents, other bases, white space of
// every kind around them, and texts that look almost like numbers.
function probeValues() {
  const bodies = ["0", "00", "07", "010", "0777", "08", "09", "0089", "019", "1", "12", "1.5", ".5",
    "5.", "1e3", "1E3", "1e+3", "1e-3", "1.e5", ".5e1", "0.5", "0e5", "00.5", "01.5", "09.5", "08.",
    "010.5", "010.", "010e1", "08e1", "00e5", "0x10", "0X1f", "0o17", "0O7", "0b101", "0B1", "0x",
    "0b2", "0o8", "0x1.5", "Infinity", "infinity", "NaN", "1_000", "1n", "e5", ".", "5e", "1,5",
    "5px", "1 2", "12345678901234567890123", "0.1e400", "4e-400", "0777777777777777777777777"];
  const around = [["", ""], [" ", " "], ["\t", ""], ["", "\n"], ["\u00a0", "\u2028"]];
  const values = ["", " ", "   ", "\t", "\n", " \r\n ", "\u00a0", "\ufeff", "- 5", "+ 5", "--5", "+-5",
    "a\nb", "a\rb", "a\u2028b", "\"a\"", "c:\\d", "0x10\n", "\n0x10"];
  for (const sign of ["", "+", "-"]) {
    for (const body of bodies) for (const [before, after] of around) values.push(before + sign + body + after);
  }
  return values;
}

test("values are read exactly as the script language read them as literals", () => {
  const page = loadPage();
  const values = probeValues();
  assert.ok(values.length > 500);
  for (const value of values) {
    const expected = literalReading(value);
    const actual = libraryReading(page, value);
    const same = expected.error ? actual.error === expected.error : Object.is(actual.value, expected.value);
    assert.ok(same, `${JSON.stringify(value)}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
  }
});

test("a failing value leaves the settings before it applied and the rest unapplied", () => {
  const page = loadPage();
  for (const bad of ["a\nb", "010.5", "\t"]) {
    page.context.args = `color0=#111111;text0=${bad};color1=#222222`;
    assert.throws(() => page.run("new ItemStyle(args)"), (e) => e.name === "SyntaxError", JSON.stringify(bad));
    const st = page.run("ISC[ISC.length - 1]");
    assert.deepEqual([st.color0, st.text0, st.color1], ["#111111", undefined, "#FFFFFF"]);
  }
});
