// zopDrupal page code, readable source.
//
// The page loads the menu engine, the runtime library, the generated script
// and then this file. It reads the Drupal site's menu block, adds its links
// to the generated menu with the designer's styles and produces the menu
// once. Options come from this file's own script element:
//   data-zopdrupal-menu        the variable of the menu to produce when the
//                              script has no drupalgroup;
//   data-zopdrupal-menu-block  a CSS selector of the site's menu block;
//                              production waits until it is in the page.
// build.js turns this file into the shipped one-line file, so every
// statement ends with an explicit ";" (see runtime/build.js). It defines no
// global of its own but the behavior Drupal.behaviors.zopDrupalMenu, makes
// no markup from page texts and runs no text as code.
(function (global, document) {
  "use strict";

  // The current script is only known while this file is first run. Where
  // it carries no option (a page that aggregated this file with others,
  // which Drupal does not do with a file that has attributes), the element
  // that does is searched.
  var script = withOptions(document.currentScript) ||
    document.querySelector("script[data-zopdrupal-menu],script[data-zopdrupal-menu-block]");
  var blockSelector = script && script.getAttribute("data-zopdrupal-menu-block");
  var menuVariable = script && script.getAttribute("data-zopdrupal-menu");
  var Drupal = global.Drupal;
  var produced = false;
  var observer = null;

  var MARKUP = {"&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;", "'": "&#39;"};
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
    return e && (e.getAttribute("data-zopdrupal-menu") != null ||
      e.getAttribute("data-zopdrupal-menu-block") != null) ? e : null;
  }

  function say(why) {
    if (global.console) global.console.warn("zopDrupal: " + why);
    return null;
  }

  // ---- When -------------------------------------------------------------

  // Produces once, as soon as the menu block it was told to wait for is in
  // the page, or at once without such a block.
  function attempt() {
    var block;
    if (produced) return;
    block = findMenuBlock();
    if (block === undefined) {
      waitForBlock();
      return;
    }
    produced = true;
    if (observer) observer.disconnect();
    produce(block);
  }

  // Drupal attaches behaviors again to whatever it inserts later (BigPipe,
  // AJAX, htmx); a page without Drupal is watched for the block instead.
  function waitForBlock() {
    if (Drupal && Drupal.behaviors || observer || !global.MutationObserver) return;
    observer = new global.MutationObserver(attempt);
    observer.observe(document.documentElement, {childList: true, subtree: true});
  }

  // ---- Reading the site's menu block ------------------------------------

  // The block element; null where the page has none, undefined while the
  // block named by data-zopdrupal-menu-block is not in the page yet.
  function findMenuBlock() {
    var blocks, i;
    if (blockSelector) {
      try {
        return document.querySelector(blockSelector) || undefined;
      } catch (e) {
        say("data-zopdrupal-menu-block is not a CSS selector: " + blockSelector);
        return null;
      }
    }
    blocks = document.querySelectorAll("nav[id^=\"block-\"]");
    for (i = 0; i < blocks.length; i++) if (firstDescendant(blocks[i], isList)) return blocks[i];
    return null;
  }

  function isList(e) {
    return e.tagName == "UL";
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

  // A menu entry: a link, a <nolink> span or a <button> button. A toggle
  // button or a caret beside a sub-list shows no text of its own.
  function isEntry(e) {
    return e.tagName == "A" || (e.tagName == "SPAN" || e.tagName == "BUTTON") && visibleText(e) != "";
  }

  function isHiddenText(e) {
    return /(^|\s)visually-hidden(\s|$)/.test(e.getAttribute("class") || "");
  }

  // The text a sighted visitor reads: without what is only there for screen
  // readers, trimmed, inner white space collapsed.
  function visibleText(e) {
    return collectText(e).replace(/[ \t\n\f\r]+/g, " ").replace(/^ | $/g, "");
  }

  function collectText(e) {
    var c = e.childNodes, t = "", i;
    for (i = 0; i < c.length; i++) {
      if (c[i].nodeType == 3) t += c[i].nodeValue;
      else if (c[i].nodeType == 1 && !isHiddenText(c[i])) t += collectText(c[i]);
    }
    return t;
  }

  function listItems(list) {
    var c = list.children, r = [], i;
    for (i = 0; i < c.length; i++) if (c[i].tagName == "LI") r.push(c[i]);
    return r;
  }

  // ---- Adding the site's links ------------------------------------------

  function escapeMarkup(text) {
    return text.replace(/[&<>"']/g, function (c) { return MARKUP[c]; });
  }

  // Adds the items of `list` to `group`, depth first, each in front of
  // `before` when given; a link whose URL is in `skipUrls` is left out with
  // its sub-list.
  function addLinks(group, list, styles, level, depth, before, skipUrls) {
    var items = listItems(list), i, entry, url, item, subList, subGroup;
    for (i = 0; i < items.length; i++) {
      entry = firstDescendant(items[i], isEntry, isHiddenText);
      if (!entry) continue;
      url = entry.tagName == "A" ? entry.getAttribute("href") : null;
      if (url != null && skipUrls.indexOf(url) >= 0) continue;
      item = before && group.newItemBefore(before) || group.newItem();
      // Escaped, and marked as markup, so that the engine shows the text
      // exactly as the site does.
      item.text0 = item.text1 = item.text2 = escapeMarkup(visibleText(entry));
      item.htmlMode = 1;
      if (url != null) item.url = url;
      copyAttribute(entry, "title", item, "tooltip");
      copyAttribute(entry, "target", item, "targetframe");
      item.style = styles.item(level, depth);
      subList = firstDescendant(items[i], isList);
      if (subList && listItems(subList).length) {
        subGroup = item.newGroup();
        subGroup.style = styles.group(level + 1);
        addLinks(subGroup, subList, styles, level + 1, depth + 1, null, []);
      }
    }
  }

  function copyAttribute(e, name, item, property) {
    var value = e.getAttribute(name);
    if (value != null) item[property] = value;
  }

  // The site's links go into drupalgroup: in front of the representative
  // item IRP in a template, after the designed items otherwise, where a
  // link to the URL of a designed item of that group is not added again.
  function addSiteMenu(group, list) {
    var level = +global.drupallevel || 0, template = global.IRP != null, designedUrls = [], i;
    if (!template) for (i = 0; i < group.items.length; i++) designedUrls.push(group.items[i].url);
    addLinks(group, list, template ? TEMPLATE_STYLES : MENU_STYLES, level, 0,
      template ? global.IRP : null, designedUrls);
  }

  // ---- Production --------------------------------------------------------

  function isMenu(m) {
    return typeof global.Menu == "function" && m instanceof global.Menu;
  }

  // drupalgroup, else the menu that data-zopdrupal-menu names.
  function menuToProduce() {
    var own = Object.prototype.hasOwnProperty;
    if (typeof global.ProduceMenu != "function") return say("the runtime library is not loaded: nothing produced");
    if (isMenu(global.drupalgroup)) return global.drupalgroup;
    if (menuVariable == null) {
      return say("the script has no drupalgroup and the page code's script element no " +
        "data-zopdrupal-menu: nothing produced");
    }
    if (!own.call(global, menuVariable) || !isMenu(global[menuVariable])) {
      return say("data-zopdrupal-menu names no menu of the script: " + menuVariable);
    }
    return global[menuVariable];
  }

  // Adds the site's links where the script has a drupalgroup, produces the
  // menu, and then hides the site's own list that the menu now shows.
  function produce(block) {
    var menu = menuToProduce(), list = block && firstDescendant(block, isList);
    if (!menu) return;
    if (menu !== global.drupalgroup) list = null;
    if (list) addSiteMenu(menu, list);
    global.ProduceMenu(menu);
    if (list) list.hidden = true;
  }

  if (Drupal && Drupal.behaviors) {
    Drupal.behaviors.zopDrupalMenu = {attach: attempt};
    // Loaded after Drupal's first attach: no attach may follow.
    if (document.readyState != "loading") attempt();
  } else if (document.readyState == "loading") {
    document.addEventListener("DOMContentLoaded", attempt);
  } else {
    attempt();
  }
})(this, document);
