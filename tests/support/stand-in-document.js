// Minimal stand-in for the browser document, for Node tests of the runtime
// library: `write` while the page is parsed, `getElementById`,
// `createElement` and a body to append to, and image elements with their
// `id`, `src`, `style`, listeners and size. Written image tags are parsed the
// way a browser reads their attributes (quotes and character references).
"use strict";

const NAMED_REFERENCES = { amp: "&", lt: "<", gt: ">", quot: "\"", apos: "'" };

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

// An element; `id` and `src` reflect their attributes. `placed` says how it
// came into the page: "written" or "appended".
function createElement(document, tagName, attributes, placed) {
  const listeners = {};
  const element = {
    tagName: tagName.toUpperCase(),
    attributes,
    placed,
    style: { cssText: "" },
    listeners,
    complete: false,
    naturalWidth: 0,
    width: 0,
    height: 0,
    get id() { return attributes.id === undefined ? "" : attributes.id; },
    set id(value) { attributes.id = String(value); },
    get src() { return attributes.src === undefined ? "" : attributes.src; },
    set src(value) {
      attributes.src = String(value);
      // An image in the cache is complete as soon as it has its address.
      const cached = document.cached[attributes.src];
      if (cached) Object.assign(element, { complete: true, naturalWidth: cached[0], width: cached[0], height: cached[1] });
    },
    addEventListener(type, listener) {
      (listeners[type] = listeners[type] || []).push(listener);
    },
  };
  return element;
}

// `options.readyState` (default "loading") is the document's state; with
// `options.dropWrites` the browser ignores document.write, as it does for an
// asynchronously loaded script.
function createStandInDocument(options = {}) {
  const written = [];
  const elements = [];
  const body = {
    appendChild(element) {
      element.placed = element.placed || "appended";
      elements.push(element);
      return element;
    },
  };
  const document = {
    readyState: options.readyState || "loading",
    written,
    elements,
    body,
    documentElement: body,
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
      return elements.find((e) => e.id === String(id)) || null;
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
  return document;
}

module.exports = { createStandInDocument };
