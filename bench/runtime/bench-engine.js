// The page of the runtime benchmark: a menu engine as cheap as an engine can
// be that keeps what it is given, and a document after parsing. With
// zopBenchRecord set to an array, the engine also records its calls, and
// after production the fields that the library set on its items; that
// record is the plan that zopBenchReplay, the floor, replays.
var zopMenuPath = "/menus/";
var zopImagesPath = "images";
var zopBenchRecord = null;
var zopBenchStyles = [];
var zopBenchItemFields = ["lI", "rI", "ii", "ia", "bIP", "fI$", "hsi"];

var document = {
  readyState: "complete",
  elements: [],
  body: { appendChild: function (e) { document.elements.push(e); return e; } },
  write: function () {},
  createElement: function () {
    return { style: {}, complete: false, addEventListener: function () {} };
  },
  getElementById: function (id) {
    for (var i = 0; i < document.elements.length; i++) if (document.elements[i].id === id) return document.elements[i];
    return null;
  }
};

// Notes a call: what was called, on which earlier result, with which
// arguments; the result is known by its position in the record.
function zopBenchNote(fn, on, args, result) {
  if (!zopBenchRecord) return result;
  if (result && typeof result == "object") result.zopBenchAt = zopBenchRecord.length;
  zopBenchRecord.push({ fn: fn, on: on ? on.zopBenchAt : -1, args: Array.prototype.slice.call(args), result: result });
  return result;
}

function ZopBenchEntry(args) {
  this.args = args;
  this.group = null;
}
ZopBenchEntry.prototype.addSubmenu = function () {
  this.group = new ZopBenchGroup();
  return zopBenchNote("addSubmenu", this, arguments, this.group);
};

function ZopBenchGroup() {
  this.entries = [];
}
ZopBenchGroup.prototype.addItem = function () {
  var entry = new ZopBenchEntry(arguments);
  this.entries.push(entry);
  return zopBenchNote("addItem", this, arguments, entry);
};

function zopCreateCSS() {
  zopBenchStyles.push(arguments);
  zopBenchNote("zopCreateCSS", null, arguments, null);
}

function zopCreateMenu() {
  var menu = new ZopBenchGroup();
  menu.args = arguments;
  menu.pm = { built: false, buildMenu: function () { menu.pm.built = true; zopBenchNote("buildMenu", menu, [], null); } };
  return zopBenchNote("zopCreateMenu", null, arguments, menu);
}

function zopCF(image, anchor, itemAnchor, offsetX, offsetY) {
  return zopBenchNote("zopCF", null, arguments, { image: image, anchor: anchor, itemAnchor: itemAnchor, offsetX: offsetX, offsetY: offsetY });
}

// The floor: the recorded calls again, with their recorded arguments, and
// the recorded fields set on each engine item.
function zopBenchReplay(plan) {
  var made = [], i, k, p, r, on, f;
  for (i = 0; i < plan.length; i++) {
    p = plan[i];
    on = made[p.on];
    if (p.fn === "zopCreateCSS") r = zopCreateCSS.apply(null, p.args);
    else if (p.fn === "zopCreateMenu") r = zopCreateMenu.apply(null, p.args);
    else if (p.fn === "zopCF") r = zopCF.apply(null, p.args);
    else if (p.fn === "addSubmenu") r = on.addSubmenu.apply(on, p.args);
    else if (p.fn === "buildMenu") r = on.pm.buildMenu();
    else {
      r = on.addItem.apply(on, p.args);
      for (k = 0; k < zopBenchItemFields.length; k++) {
        f = zopBenchItemFields[k];
        if (p.result[f] !== undefined) r[f] = p.result[f];
      }
    }
    made[i] = r;
  }
}
