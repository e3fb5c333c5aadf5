// Drawing for the recording engine, for tests of the Drupal page code in
// Node and in browser pages: load it after recording-engine.js. buildMenu
// then draws a stand-in of the menu as the project's engine places it: a
// `nav` in the first `[data-zop-menu-place]` element it has not drawn into,
// named by its `data-zop-menu-label`; without one, in a new element that
// becomes the body's first child. With `zopDrawElsewhere = true` it draws as
// an engine that ignores the place: a `div` at the end of the body. What it
// drew carries `data-test-drawn`.
var zopDrawElsewhere = false;

(function () {
  var createMenu = zopCreateMenu;

  function freePlace() {
    var places = document.querySelectorAll("[data-zop-menu-place]");
    for (var i = 0; i < places.length; i++) if (places[i].getAttribute("data-test-drawn-into") == null) return places[i];
    return null;
  }

  function draw(menuId) {
    var drawn = document.createElement(zopDrawElsewhere ? "div" : "nav"), place;
    drawn.setAttribute("data-test-drawn", menuId);
    drawn.textContent = "Designed menu";
    if (zopDrawElsewhere) {
      document.body.appendChild(drawn);
      return;
    }
    place = freePlace();
    if (!place) {
      place = document.createElement("div");
      document.body.insertBefore(place, document.body.firstChild);
    }
    place.setAttribute("data-test-drawn-into", menuId);
    drawn.setAttribute("aria-label", place.getAttribute("data-zop-menu-label") || "Menu");
    place.appendChild(drawn);
  }

  zopCreateMenu = function () {
    var menu = createMenu.apply(this, arguments), build = menu.pm.buildMenu;
    menu.pm.buildMenu = function () {
      draw(menu.id);
      return build.apply(this, arguments);
    };
    return menu;
  };
})();
