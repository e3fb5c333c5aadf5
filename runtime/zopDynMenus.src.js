/* Version */
// zopDrupal runtime library, readable source.
//
// The page loads the menu engine, then this library (with the host's
// declarations in place of the marker below), then the generated script,
// and finally calls ProduceMenu with the Menu object that the script built.
// build.js turns this file into the shipped one-line resource: it keeps the
// two marker comments and drops every other comment and all line breaks,
// so every statement here ends with an explicit ";".
//
// Conventions: every global name below is part of the page's interface and
// keeps its short name; the library defines no others, so its helpers live
// inside the functions that use them. "No value" is null or undefined,
// always tested with "== null". Each object carries its own methods as
// closures bound to it. No text is ever run as code: the library works
// under a Content-Security-Policy without 'unsafe-eval' or 'unsafe-inline'.

// Lookup tables: alignment and cursor names to the engine's numbers. They
// have no prototype, so a name like "constructor" is simply not found.
var $al = {__proto__: null, left: 0, center: 1, right: 2},
  $ia = {__proto__: null, top: 0, right: 1, bottom: 2, left: 3},
  $cr = {__proto__: null, "default": 0, hand: 1, crosshair: 2, help: 3, move: 4, text: 5, wait: 6};

// Property tables, one statement: one [name, default] row per property; the
// row number is the property's position in the value vector. kP builds them
// from their description (see kP); `n` is still undefined while it runs, so
// "no value" rows hold undefined.

// Item styles. Rows 0-32: the same eleven properties for display states 0, 1
// and 2; then properties shared by all states; then per-state triples.
var ISP = kP([0, 1, 2].map(function (s) {
  return ("align~=center;textfont~=sans-serif;textsize~=14px;textdecor~;color~=" +
    (s ? "#FFFFFF" : "#000000") + ";padding~:0;margin~=0,0;border~=none;borderwidth~:0;" +
    "bordercolor~=#C0C0C0;bgcolor~").replace(/~/g, s);
}).join(";") + ";minwidth,minheight:0;cursor=default;name,bgimage*,leftimage*,rightimage*," +
  "subimage*;subimagewidth*:0;tooltipstyle;bgimagepos*:0;floatingimage*;floatingimageanchor*," +
  "floatingimageitemanchor*,floatingimageoffsetx*,floatingimageoffsety*:0"),

  // Group styles.
  GSP = kP("type:0;opacity:100;bgcolor;border=none;borderwidth:0;bordercolor=#000000;" +
  "itemdistance,uniform:0;name,bgimage;alignoffset,groupoffset,when,how,groupwidth:0;" +
  "scrollbar:-1;divider:1;showDelay,hideDelay:200;hideHow:0;leftMargin,rightMargin=0;" +
  "showUnfoldEffect,hideUnfoldEffect:0;itemsWidenHow,openDirection,alignsWith,slidingGroup," +
  "slidingRelativeTo,slidingLeftMargin,slidingTopMargin,slidingRightMargin," +
  "slidingBottomMargin=0;slidingIdentation=10;slidingShrink,slidingStretch=0;slidingWhen=1;" +
  "autoScroll:0"),

  // Menu objects (the menu and its main group).
  MP = kP("movable,drifty,sticky,corner,offsetx,offsety,elementrelative:0;" +
  "scriptappear,scriptdisappear;tooltip=;visible:1;groupid:0;style,headerstyle,text,image;" +
  "imagealign=right;footerstyle,footerimage,footertext;footerimagealign=right;footertooltip=;" +
  "stickyUntilClick:1;rememberState,pushPull:0;ignoreLinks:1;autoHighlight,autoHighlightType," +
  "autoHighlightID:0;autoHighlightState,autoHighlightOpenGroup:1;manualTrigger:0;" +
  "floatFromOffset=0;floatFromDistanceSide,floatToDistanceSide,floatToDistanceType:0;" +
  "floatIDFileName=;floatToOffset,floatHiddenAbove,floatHiddenBelow:0"),

  // Submenu objects (groups).
  GP = kP("visible:1;text,tooltip,scriptappear,scriptdisappear;groupid=;style,headerstyle," +
  "image;imagealign=right;footerstyle,footerimage,footertext;footerimagealign=right;footertooltip="),

  // Item objects.
  IP = kP("index:0;visible:1;text*,targetframe,status,style,tooltip,submenu,url,script*,image*;" +
  "imagealign*=right;sepWidth:0;sepColor,sepColorShadow,sepMargin;htmlMode:0;itemid=");

// The library's globals. _D is kept for pages that read it; escaping no
// longer needs a placeholder. aCS reads the engine's zopCreateCSS now, so a
// page without the engine stops here. The host puts further declarations in
// place of the marker that ends this statement.
var n = null, _D = "@@##", gstyleid = 0, istyleid = 0, GSC = kP(), ISC = kP(), _tis, _tgs,
  aCS = zopCreateCSS, $X = kP(), $x = 0, zopD = 1, /*zopDynMenus*/;

// The image registry is shared with the engine when the engine made it first.
// Declaring `ic` also keeps an element with the id "ic" from posing as it.
if (typeof ic == "undefined") var ic = 0, zopImagesColl = kP();

// Separator table; entry 0 means "no separator".
var zopSepr = ["0", "", "", ""];

// ---- Image registry ------------------------------------------------------

// Load listener of a hidden image: record its measured size.
function imgldl($i) {
  var e = document.getElementById("simg" + $i);
  zopImagesColl[$i + 1] = e.width;
  zopImagesColl[$i + 2] = e.height;
}

// Error listener of a hidden image: size 1 x 1.
function imgnldl($i) {
  zopImagesColl[$i + 1] = zopImagesColl[$i + 2] = 1;
}

// A new array: empty, or, given the description `d` of a property table,
// its rows. `d` is a list of "names=text" (a text default), "names:number"
// (a number) and bare "names" (no value: what `n` holds now), separated by
// ";"; names separated by "," share the default, and a name ending in "*"
// stands for three rows, for states 0, 1 and 2.
function kP(d) {
  var r = [], p = d ? d.split(";") : [], i, j, k, m, w;
  for (i = 0; i < p.length; i++) {
    m = /^([\w,*]+?)(?:([=:])(.*))?$/.exec(p[i]);
    w = m[1].split(",");
    for (j = 0; j < w.length; j++) {
      for (k = 0; k < (/\*/.test(w[j]) ? 3 : 1); k++) {
        r.push([w[j].replace("*", k), m[2] == "=" ? m[3] : m[2] ? +m[3] : n]);
      }
    }
  }
  return r;
}

// ---- Runtime styles ------------------------------------------------------

function GroupStyle(s) {
  var t = this, i;
  for (i = 0; i < GSP.length; i++) t[GSP[i][0]] = GSP[i][1];
  GSC[gstyleid++] = t;
  if (s) evl(s, t);
  t.getCSS = function () {
    var v = t.v = GSP.map(function (r) { return t[r[0]]; });
    aCS(0, 1, 0, null, v[2], _in(v[9]), null, null, v[3], v[4], v[5], 0, 0);
  };
}

// Copies every non-function property of `ist` (values shared, not cloned)
// into a new style named `nm`: a group style, or an item style when called
// through CopyItemStyle; null unless called with two arguments.
function CopyGroupStyle(ist, nm) {
  if (arguments.length != 2) return null;
  var c = new (this == ItemStyle ? ItemStyle : GroupStyle)(), k;
  for (k in ist) if (typeof ist[k] != "function") c[k] = ist[k];
  c.name = nm;
  return c;
}

function ItemStyle(s) {
  var t = this, i;
  for (i = 0; i < ISP.length; i++) t[ISP[i][0]] = ISP[i][1];
  ISC[istyleid++] = t;
  if (s) evl(s, t);
  // One engine entry per display state; b is the first row of the state.
  t.getCSS = function () {
    var v = t.v = ISP.map(function (r) { return t[r[0]]; }), i, b, d;
    for (i = 0; i < 3; i++) {
      b = 11 * i;
      d = v[b + 3];
      aCS(i ? 0 : 1, 2, $al[v[b]], v[b + 4], v[b + 10], _in(v[37 + i]),
        _ib(d) + v[b + 2] + " " + v[b + 1], _ul(d), v[b + 7], v[b + 8], v[b + 9], v[b + 5],
        $cr[v[35]]);
    }
  };
}

function CopyItemStyle(ist, nm) {
  return CopyGroupStyle.apply(ItemStyle, arguments);
}

// ---- Menu objects --------------------------------------------------------

function Item() {
  var t = this, i;
  // Assigned by name, the first rows (index, visible, text0, text1: the chain
  // runs right to left, so in table order) and the two methods let script
  // engines size items for all their properties; an object that gets more
  // than about twenty properties through computed names only falls back to a
  // slow dictionary form, and a page holds thousands of items.
  this.text1 = this.text0 = this.visible = this.index = n;
  for (i = 0; i < IP.length; i++) t[IP[i][0]] = IP[i][1];
  // The new group replaces any earlier one of this item.
  this.newGroup = function (a) {
    var g = t.submenu = new Submenu();
    if (a) evl(a, g);
    return g;
  };
  this.$2v = function () {
    t.v = IP.map(function (r) { return t[r[0]]; });
  };
}

// The menu is a group with its own table and settings.
function Menu(s) {
  Submenu.call(this, MP, s);
}

// A group; newGroup applies its settings. Menu passes its table `T` (GP
// otherwise) and its argument string `s`.
function Submenu(T, s) {
  var t = this, i;
  T = T || GP;
  for (i = 0; i < T.length; i++) t[T[i][0]] = T[i][1];
  t.items = kP();
  if (s) evl(s, t);
  // Appends an item; its index is its position, whatever a setting said.
  t.newItem = function (a) {
    var it = new Item();
    if (a) evl(a, it);
    it.index = t.items.length;
    t.items[it.index] = it;
    return it;
  };
  t.$2v = function () {
    t.v = T.map(function (r) { return t[r[0]]; });
  };
  // Inserts an item in front of the last entry that is `$p` itself; the
  // index of the new item and of the items behind it stays as it was.
  t.newItemBefore = function ($p, a) {
    var m = t.items, i, p = -1, it;
    for (i = 0; i < m.length; i++) if (m[i] === $p) p = i;
    if (p < 0) return null;
    it = new Item();
    if (a) evl(a, it);
    m.splice(p, 0, it);
    return it;
  };
}

// ---- Production ----------------------------------------------------------

// Numbers the styles, hands their CSS to the engine, then has $P2 produce
// the menu itself.
function ProduceMenu(m) {
  var i, c = 0;
  if (!GSC.length) _tgs = new GroupStyle();
  if (!ISC.length) _tis = new ItemStyle();
  // Engine CSS entries: one per group style, then three per item style.
  for (i = 0; i < GSC.length; i++) {
    GSC[i].id = c++;
    GSC[i].getCSS();
  }
  for (i = 0; i < ISC.length; i++) {
    ISC[i].id = c;
    ISC[i].getCSS();
    c += 3;
  }
  $P2(m);
}

// Produces the group of item `it2` below the engine item `it1`, taking the
// next slot of the container table; called with the Menu object alone, it
// makes the engine menu instead and builds it. Throughout, `v` is the value
// vector of the menu, group or item at hand, `st` its resolved style, `s`
// that style's value vector and `e` the engine object made for it; the
// numbers are positions in the property tables.
function $P2(it2, it1) {
  var g = it1 ? it2.v[9] : it2, k = it1 ? 6 : 12, v, st, s, e, i, u0, u1, m;

  // The style that reference `r` names in registry `R`, whose styles keep
  // their name at position `k`. A reference is a name, a style object or no
  // value; no value and a name that no style carries both resolve to the
  // first style of the registry.
  function resolve(r, R, k) {
    var i;
    if (r == null) return R[0];
    if (typeof r == "object") return r;
    for (i = 0; i < R.length; i++) if (R[i].v[k] == r) return R[i];
    return R[0];
  }
  // Image fields of an engine item: its own three image names stand in `a`
  // from position `k` on, its three alignment words behind them. Images are
  // entered in this order on purpose.
  function setImages(e, st, a, k) {
    var s = st.v;
    e.lI = images(s, 40);
    e.rI = images(s, 43);
    e.ii = images(a, k);
    e.ia = [$ia[a[k + 3]], $ia[a[k + 4]], $ia[a[k + 5]]];
    e.bIP = [s[37] != null ? s[53] : 0, s[38] != null ? s[54] : 0, s[39] != null ? s[55] : 0];
    e.fI$ = [_if(s[56], s[59], s[62], s[65], s[68]), _if(s[57], s[60], s[63], s[66], s[69]),
      _if(s[58], s[61], s[64], s[67], s[70])];
  }
  // Image numbers of the three names from position `k` of `a`; no name is
  // no image, without a call.
  function images(a, k) {
    return [a[k] == null ? null : _in(a[k]), a[k + 1] == null ? null : _in(a[k + 1]),
      a[k + 2] == null ? null : _in(a[k + 2])];
  }
  // Header or footer entry of container `c`: style reference `r`, text
  // `tx`, tooltip `tt`, image `im` with alignment `al`, movable value `mv`.
  function endEntry(c, r, tx, tt, im, al, mv) {
    var st = resolve(r, ISC, 36), s = st.v, e;
    e = c.addItem(st.id, st.id + 1, st.id + 2, _as(tx, s[6]), null, null, tt != null ? tt : "",
      "", null, null, null, null, null, s[33], s[34], mv, 0);
    setImages(e, st, [im, im, im, al, al, al], 0);
    return st;
  }
  // One item of container `c`, then its group, before the next item.
  function itemStep(it, c) {
    var v, st, s, e;
    it.$2v();
    v = it.v;
    if (!v[1]) return;
    st = v[7] = resolve(v[7], ISC, 36);
    s = st.v;
    e = c.addItem(st.id, st.id + 1, st.id + 2, _as(v[2], s[6]),
      _as(v[3] != null ? v[3] : v[2], s[17]), _as(v[4] != null ? v[4] : v[2], s[28]),
      v[8] != null ? v[8] : "", v[6] != null ? v[6] : v[10] != null ? v[10] : "",
      v[11], v[12], v[13], v[10], v[5], s[33], s[34], 2, _gs(it), v[24], v[25], s[52]);
    setImages(e, st, v, 14);
    if (v[9] != null) {
      e.hsi = [_in(s[46], s[49]), _in(s[47], s[50]), _in(s[48], s[51])];
      $P2(it, e);
    }
  }

  // A group is visible by its row 0 and has its style in row 6; the menu
  // has them in rows 10 and 12.
  g.$2v();
  v = g.v;
  if (!v[it1 ? 0 : 10]) return;
  st = v[k] = resolve(v[k], GSC, 8);
  s = st.v;
  // What the menu and a group pass alike: the uniform flags and the margins.
  u0 = s[0] == 0 ? 1 : s[7];
  u1 = s[0] != 0 ? 1 : s[7];
  m = [s[20], s[21], s[24]].join();
  if (it1) {
    e = $X[$x++] = it1.addSubmenu(s[0], s[12], s[11], s[13], s[22], s[26], s[25], st.id, s[6],
      u0, u1, v[3], v[4], s[1], s[10], v[5], s[14], s[15],
      s[16], s[17], s[18], s[19], s[23], m, s[37], s.slice(27, 37).join());
    if (v[1] || v[8] != null) v[7] = endEntry(e, v[7], v[1], v[2], v[8], v[9], 0);
    for (i = 0; i < g.items.length; i++) itemStep(g.items[i], e);
    if (v[12] || v[11] != null) v[10] = endEntry(e, v[10], v[12], v[14], v[11], v[13], 0);
    return;
  }
  e = $X[0] = zopCreateMenu(v[31], 0, 0, s[13], s[22], 0, v[0], v[1], v[3], v[4], v[5], v[2],
    s[0], st.id, s[6], u0, u1, v[7], v[8], s[1], v[6], v[11],
    v[4], v[5], s[14], s[15], s[16], s[17], s[18], s[19], s[23], v[22], m,
    v[32], v[33], v[34], v[35], v[36], v[37], v[38], v[39], 0,
    v[26] && v[27] == 0 ? v[29] : 0, v[23], v[24], v[25], v[27], v[28], v[29], v[30]);
  zopD = 0;
  if (g.text || v[15] != null) v[13] = endEntry(e, v[13], g.text, v[9], v[15], v[16], v[0]);
  $x++;
  for (i = 0; i < g.items.length; i++) itemStep(g.items[i], e);
  // The menu's footer is decided by its text and style, not by its image.
  if (v[19] || v[17] != null) v[17] = endEntry(e, v[17], v[19], v[21], v[18], v[20], v[0]);
  e.pm.buildMenu();
}

// ---- Argument strings ----------------------------------------------------

// `s` escaped for a double-quoted script literal.
function dqr(s) {
  return ("" + s).replace(/["\\]/g, "\\$&");
}

// Splits the argument string `s` ("name=value;name=value...") into
// assignment texts 'name=value;'; entry i is the setting closed by piece i,
// the others are "". With `o`, applies each setting to `o` instead, as it is
// closed, so the settings before a failing one stay applied.
//
// A ";" stays inside a value when the next piece has no "=", or when the
// value is markup: the open value holds a "<" and the piece a ">", or the
// piece has a "<" before its "=". `nm` and `val` are the open setting.
function evl(s, o) {
  var p = ("" + s).split(";"), r = kP(), i, k, q, e, nm, val, w;
  for (i = 0; i <= p.length; i++) {
    r[i] = "";
    q = p[i];
    if (i < p.length) {
      e = q.indexOf("=");
      k = q.indexOf("<");
      if (e < 0 || nm != null && (val.indexOf("<") >= 0 && q.indexOf(">") >= 0 || k >= 0 && k < e)) {
        if (q != "" && nm != null) val += ";" + q;
        continue;
      }
    }
    if (nm != null) {
      // Blank or non-numeric values are texts; the empty text becomes ''.
      w = isNaN(val) || Tr(val) == "";
      if (w && val == "") val = "''";
      if (o) set(w);
      else r[i] = nm + "=" + (w ? "\"" + dqr(val) + "\"" : val) + ";";
    }
    if (i < p.length) {
      nm = q.slice(0, e);
      val = q.slice(e + 1);
    }
  }
  return r;

  // Applies the closed setting to `o`, its value a text when `isText`. Only
  // a property name or a dotted path of them may be set, so a setting never
  // reaches code, and a path passes only through objects that `step` allows,
  // so it never reaches what the whole page shares; the name and its path
  // are checked before the value is read, and the value before anything is
  // set. A text arrives as written but, as in a script literal, cannot hold
  // a line break.
  function set(isText) {
    var path = nm.split("."), k, x = o;
    for (k = 0; k < path.length; k++) {
      path[k] = path[k].replace(/^[ \t]+|[ \t]+$/g, "");
      if (!/^(?!(__proto__|prototype|constructor)$)[A-Za-z_$][\w$]*$/.test(path[k]) || k && !(x = step(x, path[k - 1])))
        throw new Error("bad setting name: " + nm);
    }
    if (isText && /[\n\r]/.test(val)) throw new SyntaxError("line break: " + nm);
    x[path[k - 1]] = isText ? val : number(val);
  }
  // The object that `x`'s own property `p` holds when it is an object of
  // this library or a plain data object; null for anything else: a function,
  // an inherited property, a getter, a built-in such as an array.
  function step(x, p) {
    var d = Object.getOwnPropertyDescriptor(x, p), v = d && d.value, q = v && Object.getPrototypeOf(v);
    return typeof v == "object" && (!q || [Object, ItemStyle, GroupStyle, Item, Submenu, Menu].indexOf(q.constructor) >= 0) ? v : n;
  }
  // The number that the script language reads from `w` as a literal, `w`
  // being a number to isNaN. Number() reads it alike, except for legacy
  // octal (010 is 8, -010 is -8), which no fraction or exponent may follow,
  // and for white space alone.
  function number(w) {
    var t = w.trim(), m = /^([+-]?)0([0-7]+)(\D.*)?$/.exec(t);
    if (t == "" || m && m[3]) throw new SyntaxError("bad number: " + nm);
    return m ? parseInt(m[1] + m[2], 8) : +t;
  }
}

// ---- Production helpers --------------------------------------------------

// `s` with as many spaces in front and behind as the margin text "front,back"
// says. A count rounds up; one that does not read as a number, or reads as
// more than 1000 (Infinity, 1e9), counts 0, so no margin can stall the page.
function _as(s, r) {
  var k, i, a = "", b = "", f, e;
  if (s == null) return;
  r = "" + r;
  k = r.indexOf(",");
  if (k < 0 || r.indexOf(",", k + 1) >= 0) return s;
  f = r.slice(0, k);
  e = r.slice(k + 1);
  for (i = 0; f <= 1e3 && i < f; i++) a += " ";
  for (i = 0; e <= 1e3 && i < e; i++) b += " ";
  return a + s + b;
}

// Separator number of item `s` (its value vector current); 0 for none. Each
// qualifying item appends its own entry to zopSepr.
function _gs(s) {
  var v = s.v, r = zopSepr.length;
  if (!(v[20] > 0 && v[21] != "" && v[23] > -1)) return 0;
  zopSepr.push(v[20], v[21], v[22], v[23]);
  return r / 4;
}

// "italic " and/or "bold " from the text decoration flags.
function _ib(s) {
  s = s == null ? "" : ("" + s).toUpperCase();
  return (/I/.test(s) ? "italic " : "") + (/B/.test(s) ? "bold " : "");
}

// "underline" or null from the text decoration flags.
function _ul(s) {
  return /U/.test(s == null ? "" : ("" + s).toUpperCase()) ? "underline" : null;
}

// Image number of the name `s` (null for none), entering a new name with a
// hidden image element that loads it. A second argument, even undefined, is
// the image's explicit width. While the page is parsed the element is
// written in place, as before; afterwards (a deferred script, a load
// handler, a document.write that the browser dropped) it is appended to the
// body. Listeners, not attributes, record its size, and a cached image that
// is complete already has it recorded at once.
function _in(s, t) {
  var c = zopImagesColl, d = document, i, id, e;
  if (s == null || s == "") return null;
  for (i = 0; i < c.length && c[i] != s; i += 3);
  if (i >= c.length) {
    i = ic;
    ic += 3;
    id = "simg" + i;
    c[i] = s;
    c[i + 1] = c[i + 2] = 0;
    if (d.readyState == "loading") d.write("<img id='" + id + "'>");
    e = d.getElementById(id) || (d.body || d.documentElement).appendChild(d.createElement("img"));
    // Set as properties: no markup is made of the name, and a policy against
    // inline styles allows a style set through the style object.
    e.id = id;
    e.src = zopMenuPath + zopImagesPath + "/" + s;
    e.style.cssText = "position:absolute;visibility:hidden";
    e.addEventListener("load", function () { imgldl(i); });
    e.addEventListener("error", function () { imgnldl(i); });
    if (e.complete && e.naturalWidth) imgldl(i);
  }
  if (arguments.length > 1) c[i + 1] = t;
  return i / 3;
}

// Floating image record from the engine; null when there is no image.
function _if(s, t1, t2, t3, t4) {
  return s == null || s == "" ? null : zopCF(_in(s), t1, t2, t3, t4);
}

// `s` without spaces at either end.
function Tr(s) {
  return ("" + s).replace(/^ +| +$/g, "");
}
