// Stand-in for Drupal's behaviors, for tests of the page code in Node and in
// browser pages: the part of Drupal's documented JavaScript API that the page
// code meets. Modules register `Drupal.behaviors.NAME = { attach }`;
// `Drupal.attachBehaviors(context, settings)` calls every attach with the
// context (the document by default), as Drupal does when the page is ready
// and whenever it inserts content (BigPipe, AJAX). An error in one behavior
// does not stop the others; Drupal rethrows it later, here it is recorded in
// `zopDrupalErrors`. A plain script: load it before the page code.
var zopDrupalErrors = [];
var Drupal = {
  behaviors: {},
  attachBehaviors: function (context, settings) {
    context = context || document;
    for (var name in Drupal.behaviors) {
      var behavior = Drupal.behaviors[name];
      if (behavior && typeof behavior.attach == "function") {
        try {
          behavior.attach(context, settings || {});
        } catch (e) {
          zopDrupalErrors.push(name + ": " + e.message);
        }
      }
    }
  }
};
