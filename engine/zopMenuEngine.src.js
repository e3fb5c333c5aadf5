/* zopDrupal menu engine: the project's own drawing engine for the menus
   that the runtime library produces. The runtime library calls it exactly as
   it calls the builder's engine. It draws each menu as site navigation
   (a nav landmark, lists, real links and buttons) into the page's menu place,
   with its own layout, and makes it work with a mouse, a keyboard, a touch
   screen and on a small screen. Every item shows its normal, hover and
   pressed look as the designer made them. */

// Images are looked up beside the page.
var zopMenuPath = "";
var zopImagesPath = ".";

(function () {
  "use strict";

  var ALIGN = ["left", "center", "right"];
  var JUSTIFY = ["flex-start", "center", "flex-end"];
  var CURSOR = ["default", "pointer", "crosshair", "help", "move", "text", "wait"];
  var ORDINARY_ITEM = 2;
  var NORMAL = 0, HOVER = 1, PRESSED = 2;
  // A pointer resting on an item opens its group after OPEN_DELAY; one that
  // leaves closes it after CLOSE_GRACE at least, so that a diagonal move
  // toward a group crosses other items harmlessly.
  var OPEN_DELAY = 120;
  var CLOSE_GRACE = 400;
  // Below this viewport width the menu collapses behind one toggle button,
  // unless the place says otherwise (data-zop-menu-collapse-below, 0: never).
  var COLLAPSE_BELOW = 768;
  var PLACE = "data-zop-menu-place";

  // One look per zopCreateCSS call; the runtime library refers to them by
  // their position in call order.
  var looks = [];
  var usedPlaces = [];
  var drawnMenus = [];
  var groupCount = 0;
  var stylesInstalled = false;

  // The engine's layout and the resets of what themes set on lists, links
  // and buttons. Designer looks are set on the elements themselves, marked
  // important, so they win over both.
  var N = "nav.zp-nav";
  var RULES = [
    N + "{display:block!important;position:relative!important;margin:0!important;padding:0!important;" +
      "border:0!important;background:none!important;max-width:100%;box-sizing:border-box}",
    N + " ul," + N + " li{list-style:none!important;margin:0!important;padding:0!important;" +
      "text-indent:0!important;background:none!important;border:0!important;box-shadow:none!important;" +
      "float:none!important;width:auto!important;max-width:none!important;min-width:0!important;" +
      "height:auto!important;flex-wrap:nowrap!important;gap:0!important;outline:none!important}",
    N + " li::before," + N + " li::after," + N + " ul::before," + N + " ul::after{content:none!important;display:none!important}",
    N + " li{display:flex!important;flex-direction:column!important;position:relative!important}",
    N + " ul.zp-group{display:inline-flex!important;align-items:stretch!important;box-sizing:border-box;" +
      "grid-template-columns:none!important}",
    N + " .zp-horizontal{flex-direction:row!important}",
    N + " .zp-vertical{flex-direction:column!important}",
    N + " ul.zp-sub{position:absolute!important;z-index:1000}",
    N + " .zp-horizontal>li>.zp-sub{top:100%!important;inset-inline-start:0!important}",
    N + " .zp-vertical>li>.zp-sub{top:0!important;inset-inline-start:100%!important}",
    N + " .zp-horizontal>li>.zp-sub.zp-flip{inset-inline-start:auto!important;inset-inline-end:0!important}",
    N + " .zp-vertical>li>.zp-sub.zp-flip{inset-inline-start:auto!important;inset-inline-end:100%!important}",
    N + " .zp-face{display:grid!important;flex:1 1 auto!important;box-sizing:border-box!important;margin:0!important;" +
      "color:inherit!important;text-decoration:none!important;text-align:inherit;font:inherit!important;" +
      "background:none!important;border:0!important;border-radius:0!important;box-shadow:none!important;" +
      "padding:0!important;text-transform:none!important;letter-spacing:normal!important;width:auto!important;" +
      "height:auto!important;-webkit-appearance:none!important;appearance:none!important;line-height:inherit!important;" +
      "outline:none!important}",
    N + " .zp-face:focus-visible," + N + " .zp-toggle:focus-visible{outline:2px solid currentColor!important;" +
      "outline-offset:-4px!important}",
    N + " .zp-state{grid-area:1/1!important;display:flex!important;align-items:center!important;gap:4px}",
    N + " .zp-state[hidden]{visibility:hidden!important}",
    N + " .zp-body{display:flex!important;flex:1 1 auto;align-items:center;gap:4px}",
    N + " .zp-image-top{flex-direction:column-reverse!important}",
    N + " .zp-image-right{flex-direction:row!important}",
    N + " .zp-image-bottom{flex-direction:column!important}",
    N + " .zp-image-left{flex-direction:row-reverse!important}",
    N + " .zp-text{white-space:pre!important}",
    N + " img{display:inline-block!important;max-width:none!important;margin:0!important;border:0!important}",
    N + " img[hidden]{display:none!important}",
    N + " li.zp-separator{flex:0 0 auto!important;align-self:stretch!important}",
    N + " .zp-toggle{display:none!important;align-items:center;gap:8px;cursor:pointer;font:inherit;color:inherit;" +
      "margin:0!important;border:1px solid currentColor;border-radius:0;padding:8px 12px;background:none}",
    N + " .zp-toggle::before{content:\"\";width:16px;height:2px;margin:5px 0;background:currentColor;" +
      "box-shadow:0 -5px currentColor,0 5px currentColor}",
    N + " ul.zp-group[hidden]{display:none!important}",
    // Collapsed: one toggle, and groups that open in place, one below the other.
    N + ".zp-collapsed .zp-toggle{display:inline-flex!important}",
    N + ".zp-collapsed ul.zp-group{display:flex!important;flex-direction:column!important;position:static!important;" +
      "width:100%!important;max-width:100%!important}",
    N + ".zp-collapsed ul.zp-group[hidden]{display:none!important}",
    N + ".zp-collapsed ul.zp-sub{margin-inline-start:16px!important;width:auto!important}",
    N + ".zp-collapsed .zp-face{min-width:0!important;max-width:100%!important}",
    N + ".zp-collapsed .zp-text{white-space:pre-wrap!important;overflow-wrap:anywhere!important}",
    // The menu never moves: no theme's transition or animation either.
    N + "," + N + " *{transition:none!important;animation:none!important}",
    // Colours are the system's in forced-colors mode, so outlines show open
    // groups, highlighted items and focus.
    "@media (forced-colors:active){" + N + " ul.zp-sub{outline:1px solid CanvasText!important}" +
      N + " .zp-lit{outline:1px dashed CanvasText!important;outline-offset:-2px!important}" +
      N + " .zp-face:focus-visible," + N + " .zp-toggle:focus-visible{outline:3px solid Highlight!important}}"
  ];

  function given(value) {
    return value !== null && value !== undefined;
  }

  function cssLength(value) {
    if (!given(value)) return "";
    return /^\s*-?\d+(\.\d+)?\s*$/.test(String(value)) ? Number(value) + "px" : String(value);
  }

  function imageSource(imageNumber) {
    return zopMenuPath + zopImagesPath + "/" + zopImagesColl[3 * imageNumber];
  }

  function cssUrl(source) {
    return "url(\"" + source.replace(/[\\"\n]/g, function (c) { return "\\" + c.charCodeAt(0).toString(16) + " "; }) + "\")";
  }

  // Sets a property the engine draws; an empty value removes it.
  function setStyle(node, name, value) {
    node.style.setProperty(name, value, "important");
  }

  // The rules go into a stylesheet through the CSSOM, which a
  // Content-Security-Policy without 'unsafe-inline' for styles allows.
  function installStyles() {
    if (stylesInstalled) return;
    stylesInstalled = true;
    var sheet = constructedSheet() || pageSheet() || newSheet();
    if (sheet) RULES.forEach(function (rule) { sheet.insertRule(rule, sheet.cssRules.length); });
  }

  function constructedSheet() {
    if (!document.adoptedStyleSheets || typeof CSSStyleSheet !== "function") return null;
    try {
      var sheet = new CSSStyleSheet();
      document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
      return sheet;
    } catch (e) {
      return null;
    }
  }

  // Browsers without constructed stylesheets: one of the page's own, for
  // every medium, where its rules can be read (same origin).
  function pageSheet() {
    for (var i = 0; i < document.styleSheets.length; i++) {
      var sheet = document.styleSheets[i];
      try {
        if (!sheet.disabled && (!sheet.media.length || sheet.media.mediaText === "all") && sheet.cssRules) return sheet;
      } catch (e) {
        // A stylesheet from elsewhere keeps its rules to itself.
      }
    }
    return null;
  }

  // A page without a stylesheet gets a style element; a strict policy
  // leaves it without a sheet, and the menu unstyled.
  function newSheet() {
    var holder = document.createElement("style");
    (document.head || document.documentElement).appendChild(holder);
    return holder.sheet;
  }

  window.zopCreateCSS = function (first, kind, align, color, bgcolor, bgimage, font,
                                  underline, border, borderWidth, borderColor, padding, cursor) {
    looks.push({
      align: align,
      style: {
        "text-align": given(ALIGN[align]) ? ALIGN[align] : "",
        "color": given(color) ? color : "",
        "background-color": given(bgcolor) ? bgcolor : "",
        "background-image": given(bgimage) ? cssUrl(imageSource(bgimage)) : "",
        "font": given(font) ? font : "",
        "text-decoration": given(underline) ? underline : "none",
        "border-style": given(border) ? border : "",
        "border-width": cssLength(borderWidth),
        "border-color": given(borderColor) ? borderColor : "",
        "padding": cssLength(padding),
        "cursor": given(CURSOR[cursor]) ? CURSOR[cursor] : ""
      }
    });
  };

  // Floating images are recorded but not drawn.
  window.zopCF = function (image, anchor, itemAnchor, offsetX, offsetY) {
    return { image: image, anchor: anchor, itemAnchor: itemAnchor, offsetX: offsetX, offsetY: offsetY };
  };

  // Group style type 0 lays a group out in a row, any other type in a column.
  function Group(horizontal, lookNumber, itemDistance, opacity, hideDelay) {
    this.horizontal = horizontal;
    this.lookNumber = lookNumber;
    this.itemDistance = itemDistance;
    this.opacity = opacity;
    this.hideDelay = Number(hideDelay) || 0;
    this.entries = [];
  }

  Group.prototype.addItem = function (look0, look1, look2, text0, text1, text2, tooltip, status,
                                      script0, script1, script2, url, target, minWidth, minHeight,
                                      kind, separator, htmlMode) {
    var entry = new Entry({
      looks: [look0, look1, look2],
      texts: [text0, text1, text2],
      tooltip: tooltip, url: url, target: target,
      minWidth: minWidth, minHeight: minHeight,
      interactive: kind === ORDINARY_ITEM,
      separator: separator, htmlMode: htmlMode
    });
    this.entries.push(entry);
    return entry;
  };

  function Entry(settings) {
    for (var name in settings) this[name] = settings[name];
    this.group = null;
  }

  Entry.prototype.addSubmenu = function (type, when, groupOffset, how, showEffect, alignsWith,
                                         openDirection, lookNumber, itemDistance, uniformWidth,
                                         uniformHeight, scriptAppear, scriptDisappear, opacity,
                                         alignOffset, groupId, groupWidth, scrollbar, divider,
                                         showDelay, hideDelay) {
    this.group = new Group(type == 0, lookNumber, itemDistance, opacity, hideDelay);
    this.group.parentEntry = this;
    return this.group;
  };

  // Of its 50 arguments the engine uses the main group's type (13), look
  // (14), item distance (15), opacity (20) and hide delay (29).
  window.zopCreateMenu = function () {
    var a = arguments;
    var menu = new Group(a[12] == 0, a[13], a[14], a[19], a[28]);
    menu.pm = { buildMenu: function () { drawMenu(menu); } };
    return menu;
  };

  function element(tag, className) {
    var node = document.createElement(tag);
    node.className = className;
    return node;
  }

  function applyLook(node, lookNumber) {
    var look = looks[lookNumber];
    if (!look) return;
    for (var property in look.style) setStyle(node, property, look.style[property]);
  }

  function imageElement(imageNumber, className) {
    var image = element("img", className);
    image.alt = "";
    image.onerror = function () { image.hidden = true; };
    image.src = imageSource(imageNumber);
    return image;
  }

  // The first place of the page not drawn into yet; without one, a new place
  // at the start of the body.
  function nextPlace() {
    var places = document.querySelectorAll("[" + PLACE + "]");
    for (var i = 0; i < places.length; i++) {
      if (usedPlaces.indexOf(places[i]) < 0) return use(places[i]);
    }
    var place = document.createElement("div");
    place.setAttribute(PLACE, "");
    document.body.insertBefore(place, document.body.firstChild);
    return use(place);
  }

  function use(place) {
    usedPlaces.push(place);
    return place;
  }

  function collapseWidth(place) {
    var value = place.getAttribute("data-zop-menu-collapse-below");
    return value !== null && /^\s*\d+\s*$/.test(value) ? Number(value) : COLLAPSE_BELOW;
  }

  function drawMenu(menu) {
    installStyles();
    var place = nextPlace();
    var nav = element("nav", "zp-nav");
    nav.setAttribute("aria-label", place.getAttribute("data-zop-menu-label") || "Menu");
    var view = { nav: nav, collapsed: false, menu: menu };
    var root = view.root = drawGroup(menu, "zp-group zp-main", view);
    view.toggle = drawToggle(menu, root, view);
    nav.appendChild(view.toggle);
    nav.appendChild(root);
    place.appendChild(nav);
    nav.addEventListener("keydown", function (event) {
      if (event.key === "Escape" && view.collapsed && isExpanded(view.toggle)) {
        showPanel(view, false);
        view.toggle.focus();
      }
    });
    nav.addEventListener("focusout", function (event) {
      if (view.collapsed && event.relatedTarget && !nav.contains(event.relatedTarget)) showPanel(view, false);
    });
    watchWidth(view, collapseWidth(place));
    drawnMenus.push(view);
  }

  // The small-screen toggle, drawn with the menu's own look and the look of
  // its first item.
  function drawToggle(menu, root, view) {
    var toggle = element("button", "zp-toggle");
    toggle.type = "button";
    toggle.textContent = "Menu";
    toggle.setAttribute("aria-expanded", "false");
    toggle.setAttribute("aria-controls", root.id);
    applyLook(toggle, menu.lookNumber);
    var first = menu.entries.filter(function (entry) { return entry.interactive; })[0];
    if (first) applyLook(toggle, first.looks[NORMAL]);
    toggle.addEventListener("click", function () { showPanel(view, !isExpanded(toggle)); });
    return toggle;
  }

  function isExpanded(node) {
    return node.getAttribute("aria-expanded") === "true";
  }

  function showPanel(view, shown) {
    view.toggle.setAttribute("aria-expanded", String(shown));
    view.root.hidden = view.collapsed && !shown;
    if (!shown) closeAll(view);
  }

  function closeAll(view) {
    if (view.menu.openEntry) close(view.menu.openEntry);
  }

  function watchWidth(view, width) {
    if (!width || !window.matchMedia) return;
    var query = window.matchMedia("(max-width:" + (width - 0.02) + "px)");
    var apply = function () {
      if (view.collapsed === query.matches) return;
      view.collapsed = query.matches;
      view.nav.classList.toggle("zp-collapsed", view.collapsed);
      showPanel(view, false);
    };
    if (query.matches) apply();
    if (query.addEventListener) query.addEventListener("change", apply);
    else query.addListener(apply);
  }

  // A tap or click outside a menu closes it.
  document.addEventListener("pointerdown", function (event) {
    drawnMenus.forEach(function (view) {
      if (view.nav.contains(event.target)) return;
      if (view.collapsed) showPanel(view, false);
      else closeAll(view);
    });
  }, true);

  function drawGroup(group, className, view) {
    var node = element("ul", className + (group.horizontal ? " zp-horizontal" : " zp-vertical"));
    node.id = "zp-group-" + ++groupCount;
    applyLook(node, group.lookNumber);
    setStyle(node, "gap", cssLength(group.itemDistance));
    if (given(group.opacity)) setStyle(node, "opacity", String(Number(group.opacity) / 100));
    group.openEntry = null;
    group.entries.forEach(function (entry) {
      node.appendChild(drawEntry(entry, group, view));
      if (entry.separator > 0) node.appendChild(drawSeparator(entry.separator));
    });
    group.node = node;
    return node;
  }

  // A separator's width, colour, shadow colour and margin stand in zopSepr.
  function drawSeparator(number) {
    var width = zopSepr[4 * number], color = zopSepr[4 * number + 1];
    var shadow = zopSepr[4 * number + 2], margin = zopSepr[4 * number + 3];
    var line = element("li", "zp-separator");
    line.setAttribute("aria-hidden", "true");
    setStyle(line, "flex-basis", cssLength(width));
    if (given(color)) setStyle(line, "background-color", color);
    if (given(shadow) && shadow !== "") setStyle(line, "box-shadow", "1px 1px 0 " + shadow);
    setStyle(line, "margin", cssLength(margin));
    return line;
  }

  // An item is a link where it has a URL, else a button where it opens a
  // group, else text.
  function faceTag(entry) {
    if (!entry.interactive) return "span";
    if (entry.url) return "a";
    return entry.group ? "button" : "span";
  }

  function drawEntry(entry, owner, view) {
    var wrapper = element("li", "zp-entry");
    var face = element(faceTag(entry), entry.interactive ? "zp-face zp-item" : "zp-face zp-fixed");
    if (entry.tooltip) face.title = entry.tooltip;
    face.style.minWidth = cssLength(entry.minWidth);
    face.style.minHeight = cssLength(entry.minHeight);
    entry.stateNodes = [NORMAL, HOVER, PRESSED].map(function (state) {
      return face.appendChild(drawState(entry, state));
    });
    wrapper.appendChild(face);
    entry.face = face;
    entry.owner = owner;
    entry.view = view;
    entry.hovered = entry.pressed = entry.focused = entry.open = false;
    showState(entry, NORMAL);
    if (entry.interactive) makeInteractive(entry, wrapper);
    return wrapper;
  }

  function makeInteractive(entry, wrapper) {
    var face = entry.face;
    if (entry.url) face.href = entry.url;
    if (entry.url && entry.target) face.target = entry.target;
    if (face.tagName === "BUTTON") face.type = "button";
    if (entry.group) {
      var groupNode = drawGroup(entry.group, "zp-group zp-sub", entry.view);
      groupNode.hidden = true;
      wrapper.appendChild(groupNode);
      face.setAttribute("aria-expanded", "false");
      face.setAttribute("aria-controls", groupNode.id);
    }
    watchPointer(entry, wrapper);
    watchFocus(entry, wrapper);
    face.addEventListener("keydown", function (event) { keyDown(entry, event); });
    face.addEventListener("keyup", function () { press(entry, false); });
    face.addEventListener("click", function (event) { clicked(entry, event); });
    wrapper.addEventListener("keydown", function (event) {
      if (event.key === "Escape" && entry.open && entry.group) {
        event.stopPropagation();
        if (document.activeElement !== entry.face) entry.face.focus();
        close(entry);
      }
    });
  }

  // A mouse opens and closes groups by resting on items; any pointer
  // presses them. Touch and pen open groups by a tap (see clicked).
  function watchPointer(entry, wrapper) {
    var face = entry.face;
    wrapper.addEventListener("pointerenter", function (event) {
      if (event.pointerType !== "mouse") return;
      entry.hovered = true;
      clearTimeout(entry.closeTimer);
      refresh(entry);
      if (!entry.view.collapsed && !entry.open) {
        clearTimeout(entry.openTimer);
        entry.openTimer = setTimeout(function () { open(entry); }, OPEN_DELAY);
      }
    });
    wrapper.addEventListener("pointerleave", function (event) {
      if (event.pointerType !== "mouse") return;
      entry.hovered = entry.pressed = false;
      clearTimeout(entry.openTimer);
      refresh(entry);
      if (!entry.view.collapsed) scheduleClose(entry, wrapper);
    });
    face.addEventListener("pointerdown", function (event) {
      entry.pointerType = event.pointerType;
      entry.openBeforePress = entry.open;
      press(entry, true);
    });
    face.addEventListener("pointerup", function () { press(entry, false); });
    face.addEventListener("pointercancel", function () { press(entry, false); });
  }

  function watchFocus(entry, wrapper) {
    var face = entry.face;
    face.addEventListener("focus", function () {
      entry.focused = matches(face, ":focus-visible");
      open(entry);
    });
    face.addEventListener("blur", function () {
      entry.focused = false;
      refresh(entry);
    });
    wrapper.addEventListener("focusout", function (event) {
      if (event.relatedTarget && !wrapper.contains(event.relatedTarget)) close(entry);
    });
  }

  function matches(node, selector) {
    try {
      return node.matches(selector);
    } catch (e) {
      return true;
    }
  }

  // Enter opens a closed group (and follows the link of an open one); Space
  // opens and closes it. A button does both itself, through its click.
  function keyDown(entry, event) {
    var key = event.key;
    if (key !== "Enter" && key !== " ") return;
    entry.pointerType = null;
    press(entry, true);
    if (!entry.group || entry.face.tagName === "BUTTON") return;
    if (key === " ") {
      event.preventDefault();
      if (entry.open) close(entry); else open(entry);
    } else if (!entry.open) {
      event.preventDefault();
      open(entry);
    }
  }

  // A first tap (or, on the collapsed menu, a first click) on a link whose
  // group is closed opens the group and stays; the next one follows the
  // link. A button opens and closes its group.
  function clicked(entry, event) {
    var pointer = entry.pointerType;
    var wasOpen = pointer ? entry.openBeforePress : entry.open;
    entry.pointerType = null;
    if (!entry.group) return;
    if (entry.face.tagName === "BUTTON") {
      if (wasOpen) close(entry); else open(entry);
    } else if (pointer && !wasOpen && (pointer !== "mouse" || entry.view.collapsed)) {
      event.preventDefault();
      open(entry);
    }
  }

  function press(entry, down) {
    entry.pressed = down;
    refresh(entry);
  }

  function open(entry) {
    clearTimeout(entry.openTimer);
    clearTimeout(entry.closeTimer);
    var owner = entry.owner;
    if (owner.openEntry && owner.openEntry !== entry) close(owner.openEntry);
    owner.openEntry = entry;
    entry.open = true;
    if (entry.group) {
      entry.group.node.hidden = false;
      entry.face.setAttribute("aria-expanded", "true");
      keepInView(entry.group.node, entry.view);
    }
    refresh(entry);
  }

  // A group that would stand past an edge of the page opens toward the
  // other side of its item.
  function keepInView(node, view) {
    node.classList.remove("zp-flip");
    if (view.collapsed) return;
    var box = node.getBoundingClientRect();
    if (box.right > document.documentElement.clientWidth || box.left < 0) node.classList.add("zp-flip");
  }

  // A group with keyboard focus inside stays open when the mouse leaves it.
  function scheduleClose(entry, wrapper) {
    clearTimeout(entry.closeTimer);
    var delay = entry.group ? Math.max(entry.group.hideDelay, CLOSE_GRACE) : 0;
    entry.closeTimer = setTimeout(function () {
      if (!wrapper.querySelector(":focus-visible")) close(entry);
    }, delay);
  }

  function close(entry) {
    clearTimeout(entry.openTimer);
    clearTimeout(entry.closeTimer);
    if (entry.owner.openEntry === entry) entry.owner.openEntry = null;
    entry.open = false;
    if (entry.group) {
      if (entry.group.openEntry) close(entry.group.openEntry);
      entry.group.node.hidden = true;
      entry.face.setAttribute("aria-expanded", "false");
    }
    refresh(entry);
  }

  // An item shows its hover look while the mouse is on it, while it has
  // keyboard focus and while its group is open.
  function refresh(entry) {
    var lit = entry.hovered || entry.focused || (entry.open && entry.group);
    showState(entry, entry.pressed ? PRESSED : lit ? HOVER : NORMAL);
  }

  // Shows the look and the content of one display state.
  function showState(entry, state) {
    if (entry.state === state) return;
    entry.state = state;
    applyLook(entry.face, entry.looks[state]);
    entry.face.classList.toggle("zp-lit", state !== NORMAL);
    entry.stateNodes.forEach(function (node, shown) { node.hidden = shown !== state; });
  }

  // The images and text of one display state, in the order they stand.
  function drawState(entry, state) {
    var node = element("span", "zp-state");
    addImage(node, entry.lI, state, "zp-left-image");
    node.appendChild(drawBody(entry, state));
    addImage(node, entry.rI, state, "zp-right-image");
    addImage(node, entry.hsi, state, "zp-group-image");
    return node;
  }

  function addImage(parent, images, state, className) {
    if (images && given(images[state])) parent.appendChild(imageElement(images[state], className));
  }

  // The item's own image stands above, right of, below or left of its text.
  function drawBody(entry, state) {
    var body = element("span", "zp-body");
    var alignment = entry.ia && given(entry.ia[state]) ? entry.ia[state] : 1;
    body.classList.add("zp-image-" + ["top", "right", "bottom", "left"][alignment]);
    var look = looks[entry.looks[state]];
    if (look && given(JUSTIFY[look.align])) body.style.justifyContent = JUSTIFY[look.align];
    var text = entry.texts[state];
    if (given(text)) {
      var span = element("span", "zp-text");
      if (entry.htmlMode == 1) span.innerHTML = text; else span.textContent = text;
      body.appendChild(span);
    }
    addImage(body, entry.ii, state, "zp-image");
    return body;
  }
})();
