// Minimal stand-in for the browser document, for Node tests of the runtime
// library and the Drupal page code: `write` while the page is parsed,
// `getElementById`, `createElement` and a body to append to, and image
// elements with their `id`, `src`, `style`, listeners and size. Written image
// tags are parsed the way a browser reads their attributes (quotes and
// character references). Given the body's markup, it also holds an element
// tree (children, text nodes, attributes, `hidden`, inline style
// declarations) searched by a subset of CSS selectors, document listeners and
// mutation observers of added nodes.
"use strict";

const NAMED_REFERENCES = { amp: "&", lt: "<", gt: ">", quot: "\"", apos: "'", nbsp: "\u00a0" };
const VOID_ELEMENTS = new Set(["area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"]);

function decodeReferences(text) {
  return text.replace(/&(#x[\da-f]+|#\d+|[a-z]+);/gi, (whole, ref) => {
    if (ref[0] === "#") {
      const code = ref[1] === "x" || ref[1] === "X" ? parseInt(ref.slice(2), 16) : parseInt(ref.slice(1), 10);
      return String.fromCodePoint(code);
    }
    return Object.prototype.hasOwnProperty.call(NAMED_REFERENCES, ref) ? NAMED_REFERENCES[ref] : whole;
  });
}

// Attributes of one start tag, decoded; later duplicates are ignored as a
// browser ignores them.
function parseAttributes(tagBody) {
  const attributes = {};
  const pattern = /([^\s"'>\/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?/g;
  let match;
  while ((match = pattern.exec(tagBody))) {
    const name = match[1].toLowerCase();
    const raw = match[2] !== undefined ? match[2] : match[3] !== undefined ? match[3] : match[4] || "";
    if (!(name in attributes)) attributes[name] = decodeReferences(raw);
  }
  return attributes;
}

// Splits written markup into tags and text the simple way: enough for the
// markup the runtime library writes and to see when it breaks.
function parseMarkup(html) {
  const nodes = [];
  const pattern = /<([a-zA-Z][^\s\/>]*)((?:[^>"']|"[^"]*"|'[^']*')*)>|([^<]+|<)/g;
  let match;
  while ((match = pattern.exec(html))) {
    if (match[1]) nodes.push({ tag: match[1].toLowerCase(), attributes: parseAttributes(match[2]) });
    else nodes.push({ text: match[3] });
  }
  return nodes;
}

// An element; `id`, `src` and `hidden` reflect their attributes. `placed`
// says how it came into the page: "written" or "appended".
function createElement(document, tagName, attributes, placed) {
  const listeners = {};
  const element = {
    nodeType: 1,
    tagName: tagName.toUpperCase(),
    attributes,
    placed,
    style: createStyle(),
    listeners,
    complete: false,
    naturalWidth: 0,
    width: 0,
    height: 0,
    parentNode: null,
    childNodes: [],
    get children() { return element.childNodes.filter((c) => c.nodeType === 1); },
    get firstChild() { return element.childNodes[0] || null; },
    get textContent() { return element.childNodes.map((c) => (c.nodeType === 1 ? c.textContent : c.nodeValue)).join(""); },
    get id() { return attributes.id === undefined ? "" : attributes.id; },
    set id(value) { attributes.id = String(value); },
    get hidden() { return attributes.hidden !== undefined; },
    set hidden(value) {
      if (value) attributes.hidden = "";
      else delete attributes.hidden;
    },
    get src() { return attributes.src === undefined ? "" : attributes.src; },
    set src(value) {
      attributes.src = String(value);
      // An image in the cache is complete as soon as it has its address.
      const cached = document.cached[attributes.src];
      if (cached) Object.assign(element, { complete: true, naturalWidth: cached[0], width: cached[0], height: cached[1] });
    },
    getAttribute(name) {
      const value = attributes[name.toLowerCase()];
      return value === undefined ? null : value;
    },
    setAttribute(name, value) {
      attributes[name.toLowerCase()] = String(value);
    },
    addEventListener(type, listener) {
      (listeners[type] = listeners[type] || []).push(listener);
    },
    appendChild(child) {
      return element.insertBefore(child, null);
    },
    insertBefore(child, reference) {
      if (child.parentNode) child.parentNode.childNodes.splice(child.parentNode.childNodes.indexOf(child), 1);
      const at = reference ? element.childNodes.indexOf(reference) : element.childNodes.length;
      if (at < 0) throw new Error("the reference node is not a child");
      child.parentNode = element;
      element.childNodes.splice(at, 0, child);
      document.recordAdded([child]);
      return child;
    },
    remove() {
      if (element.parentNode) element.parentNode.childNodes.splice(element.parentNode.childNodes.indexOf(element), 1);
      element.parentNode = null;
    },
    contains(other) {
      for (let e = other; e; e = e.parentNode) if (e === element) return true;
      return false;
    },
    querySelector(selector) {
      return element.querySelectorAll(selector)[0] || null;
    },
    querySelectorAll(selector) {
      const match = compileSelector(selector);
      return descendants(element).filter(match);
    },
  };
  return element;
}

// The markup `html` as nodes below `parent`: elements, text nodes with their
// character references decoded, comments dropped. An end tag closes the
// nearest open element of its name; void elements have no end tag.
function appendMarkup(document, parent, html) {
  const open = [parent];
  const pattern = /<!--[\s\S]*?-->|<\/([a-zA-Z][^\s>]*)\s*>|<([a-zA-Z][^\s\/>]*)((?:[^>"']|"[^"]*"|'[^']*')*)>|[^<]+|</g;
  let match;
  while ((match = pattern.exec(html))) {
    const top = open[open.length - 1];
    if (match[0].startsWith("<!--")) continue;
    if (match[1]) {
      const at = open.map((e) => e.tagName).lastIndexOf(match[1].toUpperCase());
      if (at > 0) open.length = at;
    } else if (match[2]) {
      const element = createElement(document, match[2], parseAttributes(match[3].replace(/\/$/, "")), "parsed");
      element.parentNode = top;
      top.childNodes.push(element);
      if (!VOID_ELEMENTS.has(match[2].toLowerCase()) && !match[3].endsWith("/")) open.push(element);
    } else {
      top.childNodes.push({ nodeType: 3, nodeValue: decodeReferences(match[0]), parentNode: top });
    }
  }
}

// Inline declarations as the CSSOM keeps them: a value and a priority.
function createStyle() {
  const declarations = {};
  return {
    cssText: "",
    declarations,
    setProperty(name, value, priority = "") { declarations[name] = { value: String(value), priority }; },
    removeProperty(name) { delete declarations[name]; },
    getPropertyValue(name) { return declarations[name] ? declarations[name].value : ""; },
    getPropertyPriority(name) { return declarations[name] ? declarations[name].priority : ""; },
  };
}

function descendants(element) {
  const found = [];
  const walk = (e) => {
    for (const c of e.children) {
      found.push(c);
      walk(c);
    }
  };
  walk(element);
  return found;
}

// A test of elements for a selector list made of type, `*`, `#id`, `.class`
// and attribute selectors (`[a]`, `[a=v]`, `[a^=v]`, `[a$=v]`, `[a*=v]`,
// `[a~=v]`) joined by descendant and child combinators. Anything else
// throws a SyntaxError, as a browser does for a selector it cannot read.
function compileSelector(selector) {
  const alternatives = String(selector).split(",").map((part) => {
    const steps = [];
    const token = /\s*(>)\s*|\s+|([a-zA-Z][\w-]*|\*)|#([\w-]+)|\.([\w-]+)|\[\s*([\w-]+)\s*(?:([\^$*~]?=)\s*(?:"([^"]*)"|'([^']*)'|([\w-]+))\s*)?\]/y;
    let combinator = " ";
    let tests = null;
    const text = part.trim();
    if (!text) throw new SyntaxError(`'${selector}' is not a valid selector`);
    let match;
    token.lastIndex = 0;
    while (token.lastIndex < text.length) {
      const at = token.lastIndex;
      if (!(match = token.exec(text)) || token.lastIndex === at) throw new SyntaxError(`'${selector}' is not a valid selector`);
      if (match[1] || /^\s+$/.test(match[0])) {
        if (tests) steps.push({ combinator, tests });
        combinator = match[1] || " ";
        tests = null;
        continue;
      }
      tests = tests || [];
      const [, , type, id, className, attribute, operator, ...values] = match;
      if (type) tests.push((e) => type === "*" || e.tagName === type.toUpperCase());
      else if (id) tests.push((e) => e.id === id);
      else if (className) tests.push((e) => (e.getAttribute("class") || "").split(/\s+/).includes(className));
      else tests.push(attributeTest(attribute, operator, values.find((v) => v !== undefined)));
    }
    if (!tests) throw new SyntaxError(`'${selector}' is not a valid selector`);
    steps.push({ combinator, tests });
    return steps;
  });
  const matchesStep = (e, step) => step.tests.every((t) => t(e));
  // Matches the steps from the last one backwards, up the ancestors.
  const matches = (e, steps, last) => {
    if (!matchesStep(e, steps[last])) return false;
    if (last === 0) return true;
    for (let p = e.parentNode; p && p.nodeType === 1; p = p.parentNode) {
      if (matches(p, steps, last - 1)) return true;
      if (steps[last].combinator === ">") return false;
    }
    return false;
  };
  return (e) => alternatives.some((steps) => matches(e, steps, steps.length - 1));
}

function attributeTest(name, operator, value) {
  return (e) => {
    const actual = e.getAttribute(name);
    if (actual === null) return false;
    switch (operator) {
      case "=": return actual === value;
      case "^=": return value !== "" && actual.startsWith(value);
      case "$=": return value !== "" && actual.endsWith(value);
      case "*=": return value !== "" && actual.includes(value);
      case "~=": return actual.split(/\s+/).includes(value);
      default: return true;
    }
  };
}

// `options.readyState` (default "loading") is the document's state; with
// `options.dropWrites` the browser ignores document.write, as it does for an
// asynchronously loaded script; `options.body` is the body's markup.
function createStandInDocument(options = {}) {
  const written = [];
  const elements = [];
  const listeners = {};
  const observers = [];
  const document = {
    readyState: options.readyState || "loading",
    written,
    elements,
    currentScript: null,
    // Address -> [width, height] of images the browser has in its cache.
    cached: {},
    write(...parts) {
      if (document.readyState !== "loading") throw new Error("document.write after parsing replaces the page");
      const html = parts.join("");
      written.push(html);
      if (options.dropWrites) return;
      for (const node of parseMarkup(html)) {
        if (node.tag) elements.push(createElement(document, node.tag, node.attributes, "written"));
      }
    },
    createElement(tagName) {
      return createElement(document, tagName, {}, null);
    },
    getElementById(id) {
      return elements.find((e) => e.id === String(id)) || document.querySelector(`[id="${id}"]`);
    },
    querySelector(selector) {
      return document.body.querySelector(selector);
    },
    querySelectorAll(selector) {
      return document.body.querySelectorAll(selector);
    },
    addEventListener(type, listener) {
      (listeners[type] = listeners[type] || []).push(listener);
    },
    // Sets readyState to "interactive" and fires DOMContentLoaded.
    finishParsing() {
      document.readyState = "interactive";
      for (const listener of listeners.DOMContentLoaded || []) listener.call(document, { type: "DOMContentLoaded" });
    },
    // Appends `html` to the element that `selector` names, as a script of the
    // page would; mutation observers are told, as in a browser, once the
    // running script is done (a microtask).
    insert(selector, html) {
      const parent = document.querySelector(selector);
      if (!parent) throw new Error(`no element ${selector}`);
      const before = parent.childNodes.length;
      appendMarkup(document, parent, html);
      document.recordAdded(parent.childNodes.slice(before));
    },
    // Replaces the element that `selector` names with `html`, as Drupal's
    // AJAX does when it renders a block again and BigPipe a placeholder.
    replace(selector, html) {
      const old = document.querySelector(selector);
      if (!old) throw new Error(`no element ${selector}`);
      const parent = old.parentNode;
      const at = parent.childNodes.indexOf(old);
      const box = createElement(document, "div", {}, null);
      appendMarkup(document, box, html);
      old.remove();
      for (const node of box.childNodes) node.parentNode = parent;
      parent.childNodes.splice(at, 0, ...box.childNodes);
      document.recordAdded(box.childNodes, [old]);
    },
    // A MutationObserver constructor for the page, of added nodes in the
    // whole document: records are queued and delivered in a microtask, or
    // taken at once with takeRecords().
    MutationObserver: function MutationObserver(callback) {
      const observer = {
        queue: [],
        observe() { if (!observers.includes(observer)) observers.push(observer); },
        disconnect() {
          if (observers.includes(observer)) observers.splice(observers.indexOf(observer), 1);
          observer.queue = [];
        },
        takeRecords() { return observer.queue.splice(0); },
        deliver() {
          const records = observer.takeRecords();
          if (records.length && observers.includes(observer)) callback(records, observer);
        },
      };
      return observer;
    },
    recordAdded(added, removed = []) {
      if (!added.length && !removed.length) return;
      for (const observer of observers) {
        if (!observer.queue.length) queueMicrotask(observer.deliver);
        observer.queue.push({ type: "childList", addedNodes: [...added], removedNodes: [...removed] });
      }
    },
    // Simulates the browser finishing an image: "load" with the given size,
    // or "error"; calls the element's listeners.
    finishImage(id, outcome, width, height) {
      const element = document.getElementById(id);
      if (!element) throw new Error(`no element ${id}`);
      if (outcome === "load") Object.assign(element, { complete: true, naturalWidth: width, width, height });
      for (const listener of element.listeners[outcome] || []) listener.call(element, { type: outcome });
    },
  };
  const body = createElement(document, "body", {}, null);
  const appendChild = body.appendChild;
  // What the runtime library appends is also found by id, in order.
  body.appendChild = (element) => {
    element.placed = element.placed || "appended";
    elements.push(element);
    return appendChild(element);
  };
  document.body = document.documentElement = body;
  if (options.body) appendMarkup(document, body, options.body);
  return document;
}

module.exports = { createStandInDocument };
