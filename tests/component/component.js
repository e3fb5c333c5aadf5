// The script-host test of zopDrupal.zopDRPL: run as
//   wine cscript.exe //nologo component.js win32|win64
// in the script host of the build under test (win32: the 32-bit one).
// The host objects are JScript objects; the collections come in the three
// kinds a script client may hand over (see collectionKinds). Wine's script
// host exits 0 even on a script error, so everything runs inside try/catch
// and ends in WScript.Quit.
var passed = 0;
var failed = 0;

function test(name, body) {
  WScript.Echo(name);
  try {
    body();
    passed++;
    WScript.Echo("  ok");
  } catch (e) {
    failed++;
    WScript.Echo("    " + (e.description || e.message || e) + " (" + e.number + ")");
    WScript.Echo("  FAILED");
  }
}

function expect(ok, what) {
  if (!ok) throw new Error(what);
}

// A look-up by key that fails like the host's collections for a missing key.
function lookup(entries) {
  return function (key) {
    if (!entries.hasOwnProperty(key)) {
      var missing = new Error("no entry \"" + key + "\"");
      missing.number = 0x800A0005 | 0;
      throw missing;
    }
    return entries[key];
  };
}

function dictionaryOf(entries) {
  var dictionary = new ActiveXObject("Scripting.Dictionary");
  for (var key in entries) {
    if (entries.hasOwnProperty(key)) dictionary.Add(key, entries[key]);
  }
  return dictionary;
}

// Each makes a collection of the given entries.
var collectionKinds = [
  { name: "an object whose default member is Item (Scripting.Dictionary)", make: dictionaryOf },
  { name: "a script object with an Item method", make: function (entries) { return { Item: lookup(entries) }; } },
  { name: "a script function", make: lookup }
];
var scriptFunctions = collectionKinds[2];

function itemPart(styleString) {
  return { ItemStyleStringDyn: styleString, StyleID: 0 };
}

function groupStyle() {
  return { GroupStyleStringDyn: "bgcolor=#FFFFFF", HeaderItem: itemPart("color0=#666666"),
           FooterItem: itemPart("color0=#666666") };
}

// The demo menu: the root M0 with the item I1, its designated child; its
// collections are of the given kind.
function demoHost(kind) {
  kind = kind || scriptFunctions;
  var m0 = { Key: "M0", Children: 1 };
  var i1 = { Key: "I1", Parent: m0, Children: 0 };
  m0.Child = i1;
  m0.DesignatedChild = i1;
  var menus = {
    M0: { GroupStyleStringDyn: "bgcolor=#FFFFFF", HeaderShow: false, FooterShow: false, StyleID: 0,
          DynamicJS: "new Menu(\"style=demo_main_group_style\")" },
    I1: { ItemStyleStringDyn: "color0=#FF0000", StyleID: 0, DrupalID: "",
          DynamicJS: ".newItem(\"style=demo_itemstyle10;text0=Home\")",
          DynamicJSscript0: "", DynamicJSscript1: "", DynamicJSscript2: "" }
  };
  var styles = {
    "Main Group Style": groupStyle(), "Sub Groups Style": groupStyle(), "Sub Groups Style+": groupStyle(),
    "Main Items Style": { ItemStyleStringDyn: "color0=#000000" },
    "Sub Items Style": { ItemStyleStringDyn: "color0=#333333" },
    "Sub Items Style+": { ItemStyleStringDyn: "color0=#333333" }
  };
  return { menus: menus, menuColl: kind.make(menus), styleColl: kind.make(styles),
           nodes: kind.make({ M0: m0, I1: i1 }) };
}

function configured(host, full) {
  var server = new ActiveXObject("zopDrupal.zopDRPL");
  server.SetMenuName("demo");
  server.SetMenuColl(host.menuColl);
  server.SetStyleColl(host.styleColl);
  server.SetFull(full);
  server.SetFullItemNo(0);
  return server;
}

// The error that a call raises, or null.
function errorOf(call) {
  try {
    call();
  } catch (e) {
    return e;
  }
  return null;
}

var itemStyles = [
  "main_item_style;color0=#000000", "sub_item_style;color0=#333333", "sub_item_plus_style;color0=#333333",
  "main_group_header_style;color0=#666666", "main_group_footer_style;color0=#666666",
  "sub_group_header_style;color0=#666666", "sub_group_footer_style;color0=#666666",
  "sub_group_plus_header_style;color0=#666666", "sub_group_plus_footer_style;color0=#666666",
  "itemstyle10;color0=#FF0000"];
var groupStyles = ["main_group_style", "sub_group_style", "sub_group_plus_style"];
var copies = [
  "grsc1=CopyGroupStyle(grs1,\"main_group_style\");", "grsc2=CopyGroupStyle(grs2,\"sub_group_style\");",
  "grsc3=CopyGroupStyle(grs3,\"sub_group_plus_style\");", "itsc1=CopyItemStyle(its1,\"main_item_style\");",
  "itsc2=CopyItemStyle(its2,\"sub_item_style\");", "itsc3=CopyItemStyle(its3,\"sub_item_plus_style\");",
  "itsc4=CopyItemStyle(its4,\"main_group_header_style\");", "itsc5=CopyItemStyle(its5,\"main_group_footer_style\");",
  "itsc6=CopyItemStyle(its6,\"sub_group_header_style\");", "itsc7=CopyItemStyle(its7,\"sub_group_footer_style\");",
  "itsc8=CopyItemStyle(its8,\"sub_group_plus_header_style\");",
  "itsc9=CopyItemStyle(its9,\"sub_group_plus_footer_style\");"];

function demoCompleteScript() {
  var lines = [];
  for (var i = 0; i < itemStyles.length; i++) {
    lines.push("its" + (i + 1) + "=new ItemStyle(\"name=demo_" + itemStyles[i] + "\");");
  }
  for (var g = 0; g < groupStyles.length; g++) {
    lines.push("grs" + (g + 1) + "=new GroupStyle(\"name=demo_" + groupStyles[g] + ";bgcolor=#FFFFFF\");");
  }
  lines = lines.concat(copies);
  lines.push("demo=new Menu(\"style=demo_main_group_style\")");
  lines.push("I1=demo.newItem(\"style=demo_itemstyle10;text0=Home\")");
  return lines.join("\r\n");
}

try {
  test("the script host is the build's own", function () {
    var expected = { win32: "x86", win64: "AMD64" }[WScript.Arguments.Item(0)];
    var shell = new ActiveXObject("WScript.Shell");
    var actual = shell.Environment("PROCESS").Item("PROCESSOR_ARCHITECTURE");
    expect(actual === expected, "processor architecture " + actual + ", expected " + expected);
  });

  for (var k = 0; k < collectionKinds.length; k++) {
    (function (kind) {
      test("collections as " + kind.name + ": the demo script", function () {
        var host = demoHost(kind);
        var script = configured(host, 2).GetStringOfStyles2(host.nodes);
        expect(script === demoCompleteScript(), "unexpected script:\n" + script);
        expect(host.menus.I1.StyleID === 10 && host.menus.M0.StyleID === 1, "StyleID not written back");
      });
    })(collectionKinds[k]);
  }

  // A failure raised inside Item itself reaches the caller unchanged.
  test("a missing key in a script collection fails with its own error 5", function () {
    for (var k = 1; k < collectionKinds.length; k++) {
      var host = demoHost(collectionKinds[k]);
      delete host.menus.I1;
      var missing = errorOf(function () { configured(host, 0).GetStringOfStyles2(host.nodes); });
      expect(missing && missing.number === (0x800A0005 | 0),
             collectionKinds[k].name + ": 5 expected, got " + (missing && missing.number));
    }
  });

  test("probe, version numbers, and GetDynMenu without a byte array", function () {
    var server = new ActiveXObject("zopDrupal.zopDRPL");
    expect(server.TestMe() === true, "TestMe");
    expect(server.Major() === 1 && server.Minor() === 0 && server.Revision() === 3, "version numbers");
    var notAByteArray = [1, 2, 3];
    expect(server.GetDynMenu(notAByteArray) === false, "GetDynMenu without a byte array");
  });

  test("errors reach the script with number and description", function () {
    var host = demoHost();
    delete host.menus.I1.DynamicJSscript1;
    var unsupported = errorOf(function () { configured(host, 0).GetStringOfStyles2(host.nodes); });
    expect(unsupported && unsupported.number === (0x800A01B6 | 0), "438 expected, got " + (unsupported && unsupported.number));
    expect(unsupported.description.indexOf("Object doesn't support this property or method") === 0,
           "description: " + unsupported.description);

    host = demoHost();
    host.menus.I1.DynamicJS = ".newItem(x)";
    var invalid = errorOf(function () { configured(host, 0).GetStringOfStyles2(host.nodes); });
    expect(invalid && invalid.number === (0x800A0005 | 0), "5 expected");
    expect(invalid.description.indexOf("Invalid procedure call or argument") === 0, "description: " + invalid.description);
  });

  // Wine's JScript hands out the number of an error thrown by a script
  // function, but not its description, so only the number is compared.
  test("the host's own error passes through", function () {
    var host = demoHost();
    host.menuColl = function () {
      var broken = new Error("the host broke");
      broken.number = 0x80040123 | 0;
      throw broken;
    };
    var failure = errorOf(function () { configured(host, 0).GetStringOfStyles2(host.nodes); });
    expect(failure && failure.number === (0x80040123 | 0), "host error number, got " + (failure && failure.number));
  });
} catch (e) {
  failed++;
  WScript.Echo("script error: " + (e.description || e.message));
}
WScript.Echo(passed + " passed, " + failed + " failed");
WScript.Quit(failed === 0 ? 0 : 1);
