// zopDrupal page code, readable source.
//
// The page loads the menu engine, the runtime library, the generated script
// and then this file. It takes the Drupal site's menu links (the tree that
// the module puts in drupalSettings, else the markup of the site's menu
// block), adds them to the generated menu with the designer's styles,
// produces the menu once in the block's place and hides the block. Options
// come from this file's own script element:
//   data-zopdrupal-drupal-menu     the Drupal menu whose tree and block the
//                                  module gives (drupalSettings.zopDrupal.
//                                  siteMenus[MENU], [data-zopdrupal-site-menu]);
//   data-zopdrupal-site-menu-below below this many CSS pixels of viewport
//                                  width the site's block shows instead;
//   data-zopdrupal-menu            the variable of the menu to produce when
//                                  the script has no drupalgroup;
//   data-zopdrupal-menu-block      a CSS selector of the site's menu block,
//                                  for pages without the module;
//                                  production waits until it is in the page.
// build.js turns this file into the shipped one-line file, so every
// statement ends with an explicit ";" (see runtime/build.js). It defines no
// global of its own but the behavior Drupal.behaviors.zopDrupalMenu, makes
// no markup from page texts and runs no text as code. Every global it reads
// is checked to be what a script made (a runtime object, a function, a
// number), never an element that the page's ids name.
(function (global, document) {
  "use strict";

  var OPTIONS = ["drupal-menu", "site-menu-below", "menu", "menu-block"];
  var own = Object.prototype.hasOwnProperty;
  // The current script is only known while this file is first run. Where
  // it carries no option (a page that aggregated this file with others,
  // which Drupal does not do with a file that has attributes), the element
  // that does is searched.
  var script = withOptions(document.currentScript) ||
    document.querySelector(OPTIONS.map(function (o) { return "script[data-zopdrupal-" + o + "]"; }).join(","));
  var drupalMenu = option("drupal-menu");
  // A selector that is not CSS is reported once and leaves "".
  var blockSelector = checkedSelector(option("menu-block"));
  var menuVariable = option("menu");
  var belowWidth = /^[1-9]\d{0,5}$/.test(option("site-menu-below")) ? option("site-menu-below") : null;
  var Drupal = global.Drupal;
  var hasBehaviors = Drupal != null && typeof Drupal.attachBehaviors == "function" &&
    Drupal.behaviors != null && typeof Drupal.behaviors == "object";
  // A mark on a produced menu, which every copy of this file sees.
  var PRODUCED = "zopDrupalProduced";
  var produced = false;
  var observer = null;
  // After production: the site's block as found, whether the designed menu
  // replaces it, the designed menu's top elements, the width query, and the
  // inline display of each element hidden here.
  var siteBlock = null, replacesBlock = false, designed = [], wide = null, hiddenHere = [];

  var MARKUP = {"&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;", "'": "&#39;"};
  // Core's templates and block ids name the main menu's block.
  var MAIN_MENU = /(^|[^a-z\d])main[-_ ]?(menu|nav|navigation)([^a-z\d]|$)|menu--main|primary-nav/i;
  // The style names of the site's links by mode: the template styles that
  // the script declares when it holds the representative item, the menu's
  // fixed styles otherwise. `level` is the level of the item or group, with
  // drupalgroup's items at drupallevel; `depth` counts from the site's list.
  var TEMPLATE_STYLES = {
    item: function (level, depth) { return depth ? "IRPS_itemstyle" : "IRP_itemstyle"; },
    group: function () { return "GRP_groupstyle"; }
  };
  var MENU_STYLES = {
    item: function (level) {
      return level < 1 ? "main_item_style" : level < 2 ? "sub_item_style" : "sub_item_plus_style";
    },
    group: function (level) { return level < 2 ? "sub_group_style" : "sub_group_plus_style"; }
  };

  function withOptions(e) {
    var i;
    if (e && e.tagName == "SCRIPT") for (i = 0; i < OPTIONS.length; i++) {
      if (e.getAttribute("data-zopdrupal-" + OPTIONS[i]) != null) return e;
    }
    return null;
  }

  function option(name) {
    return script && script.getAttribute("data-zopdrupal-" + name);
  }

  function checkedSelector(selector) {
    try {
      if (selector) document.querySelector(selector);
      return selector;
    } catch (e) {
      say("data-zopdrupal-menu-block is not a CSS selector: " + selector);
      return "";
    }
  }

  function say(why) {
    if (global.console) global.console.warn("zopDrupal: " + why);
    return null;
  }

  // ---- What the scripts defined -------------------------------------------

  // Whether `value` was made by the runtime library's constructor `name`.
  function isRuntime(value, name) {
    return typeof global[name] == "function" && value instanceof global[name];
  }

  function isPlainObject(value) {
    return value != null && Object.prototype.toString.call(value) == "[object Object]";
  }

  // The own member `key` of a plain object (settings as Drupal parsed them).
  function member(value, key) {
    return isPlainObject(value) && own.call(value, key) ? value[key] : undefined;
  }

  function drupalGroup() {
    var group = global.drupalgroup;
    return isRuntime(group, "Menu") || isRuntime(group, "Submenu") ? group : null;
  }

  function drupalLevel() {
    var level = global.drupallevel;
    return typeof level == "number" && level >= 0 && level % 1 == 0 ? level : 0;
  }

  // The representative item of a template: an item of drupalgroup.
  function representativeItem(group) {
    var item = global.IRP;
    return isRuntime(item, "Item") && group.items.indexOf(item) >= 0 ? item : null;
  }

  // The Drupal menu's tree that the module put in drupalSettings, or null.
  function settingsTree() {
    var links = drupalMenu == null ? null :
      member(member(member(member(global.drupalSettings, "zopDrupal"), "siteMenus"), drupalMenu), "links");
    return Array.isArray(links) ? links : null;
  }

  // ---- When -------------------------------------------------------------

  // Produces once, as soon as the site's block is in the page or will not
  // come; afterwards keeps one menu shown.
  function attempt() {
    var site;
    produced = produced || producedBefore();
    if (produced) {
      showOneMenu();
      return;
    }
    site = findSite();
    if (!site) {
      watch();
      return;
    }
    produced = true;
    if (observer) observer.disconnect();
    observer = null;
    produce(site.block, site.links);
    if (replacesBlock) watch();
  }

  // Drupal attaches behaviors again to whatever it inserts later (BigPipe,
  // AJAX, htmx); an observer also sees a block that comes without an attach,
  // and the end of parsing ends the wait for a block that did not come.
  function watch() {
    if (observer) return;
    if (document.readyState == "loading") document.addEventListener("DOMContentLoaded", attempt);
    if (!global.MutationObserver) return;
    observer = new global.MutationObserver(attempt);
    observer.observe(document.documentElement, {childList: true, subtree: true});
  }

  // BigPipe's placeholders are in the page until their content replaces them.
  function stillComing() {
    return document.readyState == "loading" || document.querySelector("[data-big-pipe-placeholder-id]") != null;
  }

  // The site's block and links, {block, links}; null while the block may
  // still come. The module's tree goes with its marked block; without the
  // tree the block's markup is read: the block that data-zopdrupal-menu-block
  // names, as late as it comes, else the main menu's block, else the first
  // menu block.
  function findSite() {
    var tree = settingsTree(), block = markedBlock();
    if (!block && !tree) block = blockSelector ? document.querySelector(blockSelector) || undefined : mainMenuBlock();
    if (block === undefined || !block && stillComing()) return null;
    if (!block && !tree && blockSelector == null) block = firstMenuBlock();
    return {block: block, links: tree || block && readBlock(block)};
  }

  // ---- The site's menu block --------------------------------------------

  function markedBlocks() {
    var marked = drupalMenu == null ? [] : document.querySelectorAll("[data-zopdrupal-site-menu]"), r = [], i;
    for (i = 0; i < marked.length; i++) if (marked[i].getAttribute("data-zopdrupal-site-menu") == drupalMenu) r.push(marked[i]);
    return r;
  }

  function markedBlock() {
    return markedBlocks()[0] || null;
  }

  // The menu block that its id, class or label names the main menu's.
  function mainMenuBlock() {
    var blocks = blockSelector == null ? menuBlocks() : [], i;
    for (i = 0; i < blocks.length; i++) {
      if (MAIN_MENU.test([blocks[i].id, blocks[i].getAttribute("class"), blockLabel(blocks[i])].join(" "))) return blocks[i];
    }
    return null;
  }

  function menuBlocks() {
    return document.querySelectorAll("nav,[role=\"navigation\"],.block-menu");
  }

  // Where no block names the main menu: the first menu block with a list.
  function firstMenuBlock() {
    var blocks = menuBlocks(), i;
    for (i = 0; i < blocks.length; i++) {
      if (/^block-/.test(blocks[i].id) && firstDescendant(blocks[i], isList)) return blocks[i];
    }
    return null;
  }

  // Every copy of the site's block now in the page: Drupal may render it
  // again (AJAX, a re-attach).
  function siteBlocks() {
    var r = drupalMenu != null ? markedBlocks() : [], found, i;
    if (!r.length && blockSelector) r = Array.prototype.slice.call(document.querySelectorAll(blockSelector));
    if (!r.length && siteBlock.id) {
      found = document.querySelectorAll(siteBlock.tagName);
      for (i = 0; i < found.length; i++) if (found[i].id == siteBlock.id) r.push(found[i]);
    }
    if (r.indexOf(siteBlock) < 0 && document.documentElement.contains(siteBlock)) r.push(siteBlock);
    return r;
  }

  // The block's accessible name: its aria-label, else the text of the
  // element that labels it, else of its first heading.
  function blockLabel(block) {
    var by = block.getAttribute("aria-labelledby"), heading;
    if (block.getAttribute("aria-label")) return clean(block.getAttribute("aria-label"));
    heading = by ? document.getElementById(by.split(/\s+/)[0]) : firstDescendant(block, isHeading);
    return heading ? clean(heading.textContent) : "";
  }

  function isHeading(e) {
    return /^H[1-6]$/.test(e.tagName);
  }

  // ---- Reading the block's markup ---------------------------------------

  function isList(e) {
    return e.tagName == "UL" || e.tagName == "OL";
  }

  function isLink(e) {
    return e.tagName == "A";
  }

  // The first element below `e`, in document order, for which `test` holds,
  // not searching inside a list other than one it finds, nor inside an
  // element for which `skip` holds.
  function firstDescendant(e, test, skip) {
    var c = e.children, i, found;
    for (i = 0; i < c.length; i++) {
      if (test(c[i])) return c[i];
      if (isList(c[i]) || skip && skip(c[i])) continue;
      found = firstDescendant(c[i], test, skip);
      if (found) return found;
    }
    return null;
  }

  // A menu entry: a link with a name, a <nolink> span or a <button> button.
  // A toggle button or a caret beside a sub-list shows no text of its own;
  // a span that holds a link only wraps it.
  function isEntry(e) {
    if (isLink(e)) return entryText(e) != "";
    return (e.tagName == "SPAN" || e.tagName == "BUTTON") && visibleText(e) != "" && !firstDescendant(e, isLink);
  }

  function isHiddenText(e) {
    return /(^|\s)visually-hidden(\s|$)/.test(e.getAttribute("class") || "");
  }

  // Trimmed, inner white space collapsed; all of Unicode's white space,
  // no-break spaces too.
  function clean(text) {
    return text.replace(/\s+/g, " ").replace(/^ | $/g, "");
  }

  // The text a sighted visitor reads, without what is only there for
  // screen readers.
  function visibleText(e) {
    return clean(collectText(e));
  }

  function collectText(e) {
    var c = e.childNodes, t = "", i;
    for (i = 0; i < c.length; i++) {
      if (c[i].nodeType == 3) t += c[i].nodeValue;
      else if (c[i].nodeType == 1 && !isHiddenText(c[i])) t += collectText(c[i]);
    }
    return t;
  }

  function hasAlt(e) {
    return e.tagName == "IMG" && clean(e.getAttribute("alt") || "") != "";
  }

  // An entry's text; a link without visible text takes its accessible
  // name: its image's alt, else its aria-label, else its text for screen
  // readers, else its title.
  function entryText(e) {
    var names = [visibleText(e)], image, i;
    if (isLink(e)) {
      image = firstDescendant(e, hasAlt);
      names.push(image && image.getAttribute("alt"), e.getAttribute("aria-label"), e.textContent, e.getAttribute("title"));
    }
    for (i = 0; i < names.length; i++) if (names[i] && clean(names[i])) return clean(names[i]);
    return "";
  }

  function listItems(list) {
    var c = list.children, r = [], i;
    for (i = 0; i < c.length; i++) if (c[i].tagName == "LI") r.push(c[i]);
    return r;
  }

  // The links of the block's list (the block itself where it is the list)
  // in the module's tree form; null, with a warning, without a list.
  function readBlock(block) {
    var list = isList(block) ? block : firstDescendant(block, isList);
    if (list) return readList(list);
    return say("the site's menu block holds no list to read: " + (block.id ? "#" + block.id : block.tagName));
  }

  function readList(list) {
    var items = listItems(list), links = [], i, entry, subList;
    for (i = 0; i < items.length; i++) {
      entry = firstDescendant(items[i], isEntry, isHiddenText);
      if (!entry) continue;
      subList = firstDescendant(items[i], isList);
      links.push({title: entryText(entry), url: isLink(entry) ? entry.getAttribute("href") : null,
        description: entry.getAttribute("title"), target: entry.getAttribute("target"),
        children: subList ? readList(subList) : []});
    }
    return links;
  }

  // ---- Adding the site's links ------------------------------------------

  function escapeMarkup(text) {
    return text.replace(/[&<>"']/g, function (c) { return MARKUP[c]; });
  }

  function textOrNull(value) {
    return typeof value == "string" ? value : null;
  }

  // Adds `links` to `group`, depth first, each in front of `before` when
  // given; a link whose URL is in `skipUrls` is left out with its children.
  // Each value is checked, as settings may hold anything.
  function addLinks(group, links, styles, level, depth, before, skipUrls) {
    var i, link, title, url, tooltip, target, item, children, subGroup;
    for (i = 0; i < links.length; i++) {
      link = links[i];
      title = clean(textOrNull(member(link, "title")) || "");
      url = textOrNull(member(link, "url"));
      tooltip = textOrNull(member(link, "description"));
      target = textOrNull(member(link, "target"));
      if (!title || url != null && skipUrls.indexOf(url) >= 0) continue;
      item = before && group.newItemBefore(before) || group.newItem();
      // Escaped, and marked as markup, so that the engine shows the text
      // exactly as the site does.
      item.text0 = item.text1 = item.text2 = escapeMarkup(title);
      item.htmlMode = 1;
      if (url != null) item.url = url;
      if (tooltip != null) item.tooltip = tooltip;
      if (target != null) item.targetframe = target;
      item.style = styles.item(level, depth);
      children = member(link, "children");
      if (Array.isArray(children) && children.length) {
        subGroup = item.newGroup();
        subGroup.style = styles.group(level + 1);
        addLinks(subGroup, children, styles, level + 1, depth + 1, null, []);
      }
    }
  }

  // The site's links go into drupalgroup: in front of the representative
  // item IRP in a template, after the designed items otherwise, where a
  // link to the URL of a designed item of that group is not added again.
  function addSiteMenu(group, links) {
    var template = representativeItem(group), designedUrls = [], i;
    if (!template) for (i = 0; i < group.items.length; i++) designedUrls.push(group.items[i].url);
    addLinks(group, links, template ? TEMPLATE_STYLES : MENU_STYLES, drupalLevel(), 0, template, designedUrls);
  }

  // ---- Production --------------------------------------------------------

  function missingFunctions(names) {
    return names.filter(function (name) { return typeof global[name] != "function"; });
  }

  // drupalgroup, else the menu that data-zopdrupal-menu names; null, with
  // a warning, where a script is missing or names no menu.
  function menuToProduce() {
    var missing = missingFunctions(["ProduceMenu", "Menu", "Submenu", "Item"]), group = drupalGroup();
    if (missing.length) return say("the runtime library is not loaded (no " + missing.join(", ") + "): nothing produced");
    missing = missingFunctions(["zopCreateCSS", "zopCreateMenu"]);
    if (missing.length) return say("the menu engine is not loaded (no " + missing.join(", ") + "): nothing produced");
    if (group) return group;
    if (menuVariable == null) {
      return say("the script has no drupalgroup and the page code's script element no " +
        "data-zopdrupal-menu: nothing produced");
    }
    if (!own.call(global, menuVariable) || !isRuntime(global[menuVariable], "Menu")) {
      return say("data-zopdrupal-menu names no menu of the script: " + menuVariable);
    }
    return global[menuVariable];
  }

  // Whether another copy of this file produced the menu already.
  function producedBefore() {
    var menu = drupalGroup() || menuVariable != null && own.call(global, menuVariable) && global[menuVariable];
    return !!menu && menu[PRODUCED] === true;
  }

  // Adds the site's links where the script has a drupalgroup, produces the
  // menu in the block's place, and then hides the block that the menu now
  // stands for.
  function produce(block, links) {
    var menu = menuToProduce(), place = null;
    if (!menu) return;
    Object.defineProperty(menu, PRODUCED, {value: true});
    if (links && menu === drupalGroup()) {
      addSiteMenu(menu, links);
      replacesBlock = !!block;
    }
    if (block) place = insertPlace(block);
    designed = produceRecording(menu, place);
    siteBlock = block;
    if (block && belowWidth && global.matchMedia) {
      wide = global.matchMedia("(min-width: " + belowWidth + "px)");
      wide.addEventListener("change", showOneMenu);
    }
    showOneMenu();
  }

  // The element before the block where the engine draws the menu, named as
  // the block is.
  function insertPlace(block) {
    var place = document.createElement("div"), label = blockLabel(block);
    place.setAttribute("data-zop-menu-place", "");
    if (label) place.setAttribute("data-zop-menu-label", label);
    block.parentNode.insertBefore(place, block);
    return place;
  }

  // Produces `menu` and returns the top elements of the designed menu: the
  // place and what the engine added elsewhere in the body.
  function produceRecording(menu, place) {
    var recorder = global.MutationObserver && new global.MutationObserver(function () {}), records = [];
    if (recorder) recorder.observe(document.documentElement, {childList: true, subtree: true});
    try {
      global.ProduceMenu(menu);
    } finally {
      if (recorder) {
        records = recorder.takeRecords();
        recorder.disconnect();
      }
    }
    return topElements(records, place ? [place] : []);
  }

  // The elements that `records` added, still in the body and not inside
  // one of `tops` or of each other, after `tops`.
  function topElements(records, tops) {
    var added = [], i, j, e;
    for (i = 0; i < records.length; i++) {
      for (j = 0; j < records[i].addedNodes.length; j++) {
        e = records[i].addedNodes[j];
        if (e.nodeType == 1 && added.indexOf(e) < 0 && document.body.contains(e)) added.push(e);
      }
    }
    for (i = 0; i < added.length; i++) if (!within(added[i], tops.concat(added))) tops.push(added[i]);
    return tops;
  }

  function within(e, elements) {
    for (e = e.parentNode; e; e = e.parentNode) if (elements.indexOf(e) >= 0) return true;
    return false;
  }

  // One menu: at the switch's width and above (or without the switch) the
  // designed menu, with the site's block hidden where the menu holds its
  // links; below it the site's block alone.
  function showOneMenu() {
    var isWide = !wide || wide.matches, blocks = siteBlock ? siteBlocks() : [], i;
    // Copies that Drupal replaced are gone for good.
    hiddenHere = hiddenHere.filter(function (h) { return document.documentElement.contains(h[0]); });
    for (i = 0; i < blocks.length; i++) setShown(blocks[i], !(isWide && replacesBlock));
    for (i = 0; i < designed.length; i++) setShown(designed[i], isWide);
  }

  // Hides `e` whatever the page's style sheets say, through the CSSOM; shows
  // what it hid as it was.
  function setShown(e, shown) {
    var style = e.style, i, was = -1;
    for (i = 0; i < hiddenHere.length; i++) if (hiddenHere[i][0] === e) was = i;
    if (shown && was >= 0) {
      e.hidden = hiddenHere[was][1];
      style.removeProperty("display");
      if (hiddenHere[was][2]) style.setProperty("display", hiddenHere[was][2], hiddenHere[was][3]);
      hiddenHere.splice(was, 1);
    } else if (!shown && was < 0) {
      hiddenHere.push([e, e.hidden, style.getPropertyValue("display"), style.getPropertyPriority("display")]);
      e.hidden = true;
      style.setProperty("display", "none", "important");
    }
  }

  if (hasBehaviors) {
    Drupal.behaviors.zopDrupalMenu = {attach: attempt};
    // Loaded after Drupal's first attach: no attach may follow.
    if (document.readyState != "loading") attempt();
  } else if (document.readyState == "loading") {
    document.addEventListener("DOMContentLoaded", attempt);
  } else {
    attempt();
  }
})(this, document);
