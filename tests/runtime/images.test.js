// The image registry: numbers, hidden image elements in any state of the
// page, sizes and sharing.
"use strict";

const test = require("node:test");
const assert = require("node:assert/strict");
const { loadPage } = require("./harness.js");

const HIDDEN = "position:absolute;visibility:hidden";

function enter(page, ...args) {
  page.context.args = args;
  return page.run("_in.apply(null, args)");
}

// What the page holds for each hidden image: id, address, style, how it got
// there, its listeners and no handler attributes.
function hiddenImages(page) {
  return page.document.elements.map((e) => ({
    id: e.id, src: e.src, style: e.style.cssText, placed: e.placed,
    listeners: Object.keys(e.listeners).sort().join(),
    handlerAttributes: Object.keys(e.attributes).filter((a) => a.startsWith("on")).join(),
  }));
}

function expectedImage(slot, name, placed) {
  return { id: `simg${slot}`, src: `/menus/images/${name}`, style: HIDDEN, placed,
    listeners: "error,load", handlerAttributes: "" };
}

test("each distinct name gets one number and one hidden image", () => {
  const page = loadPage();
  assert.deepEqual([enter(page, "a.png"), enter(page, "b.png"), enter(page, "a.png"), enter(page, "b.png")], [0, 1, 0, 1]);
  assert.deepEqual(hiddenImages(page), [expectedImage(0, "a.png", "written"), expectedImage(3, "b.png", "written")]);
  assert.deepEqual([...page.run("zopImagesColl")], ["a.png", 0, 0, "b.png", 0, 0]);
  assert.equal(page.run("ic"), 6);
  for (const none of [null, undefined, ""]) assert.equal(enter(page, none), null);
  assert.equal(page.document.elements.length, 2);
});

test("while the page is parsed the tag is written in place; afterwards the element is appended", () => {
  const cases = [
    { document: { readyState: "loading" }, placed: "written", writes: 1 },
    { document: { readyState: "interactive" }, placed: "appended", writes: 0 },
    { document: { readyState: "complete" }, placed: "appended", writes: 0 },
    // An asynchronously loaded script: the browser drops what it writes.
    { document: { readyState: "loading", dropWrites: true }, placed: "appended", writes: 1 },
  ];
  for (const c of cases) {
    const page = loadPage({ document: c.document });
    assert.equal(enter(page, "a.png"), 0);
    assert.deepEqual(hiddenImages(page), [expectedImage(0, "a.png", c.placed)], JSON.stringify(c.document));
    assert.equal(page.document.written.length, c.writes);
  }
});

test("a name with markup characters reaches the browser as exactly the address, and writes no markup", () => {
  const page = loadPage();
  const names = ["it's.png", "a&amp;b.png", "q\"uote.png", "<b>x</b>.png", "x' onload='alert(1)"];
  names.forEach((name, k) => assert.equal(enter(page, name), k));
  assert.deepEqual(hiddenImages(page), names.map((name, k) => expectedImage(3 * k, name, "written")));
  assert.deepEqual(page.document.written, names.map((name, k) => `<img id='simg${3 * k}'>`));
});

test("load and error listeners record the size; an explicit width overrides until the next load", () => {
  const page = loadPage();
  enter(page, "a.png");
  enter(page, "b.png");
  enter(page, "c.png", 15);
  page.document.finishImage("simg0", "load", 20, 10);
  page.document.finishImage("simg3", "error");
  assert.deepEqual([...page.run("zopImagesColl")], ["a.png", 20, 10, "b.png", 1, 1, "c.png", 15, 0]);
  enter(page, "a.png", 12);
  enter(page, "b.png", undefined);
  assert.deepEqual([...page.run("zopImagesColl")].slice(0, 6), ["a.png", 12, 10, "b.png", undefined, 1]);
  page.document.finishImage("simg6", "load", 30, 40);
  assert.deepEqual([...page.run("zopImagesColl")].slice(6), ["c.png", 30, 40]);
});

test("an image the browser has cached has its size at once; an explicit width still wins", () => {
  for (const readyState of ["loading", "complete"]) {
    const page = loadPage({ document: { readyState } });
    page.document.cached["/menus/images/a.png"] = [20, 10];
    page.document.cached["/menus/images/b.png"] = [30, 5];
    enter(page, "a.png");
    enter(page, "b.png", 7);
    assert.deepEqual([...page.run("zopImagesColl")], ["a.png", 20, 10, "b.png", 7, 5], readyState);
  }
});

test("a registry that the engine made first is shared and continued", () => {
  const page = loadPage({ before: (run) => run("var ic = 6; var zopImagesColl = ['e1.png', 5, 5, 'e2.png', 6, 6];") });
  assert.equal(enter(page, "e2.png"), 1);
  assert.equal(enter(page, "new.png"), 2);
  assert.equal(page.document.elements[0].id, "simg6");
  assert.equal(page.run("zopImagesColl.length + '/' + ic"), "9/9");
});
