// The page's size and zoom.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the page's size. The client is the visible area's size in game
  // pixels of a whole number of device pixels each (a phone gets a client of
  // its screen's shape, as a device's screen gives), up to the full client.
  // It is shown at the largest whole number of device pixels per game pixel
  // that fits the visible area, centred on a whole device pixel, and fitted
  // again whenever that area changes (a turned phone, a resized window).
  var SMALLEST_CLIENT = [240, 294];  // a device's screen less its task bar

  // The visible area in CSS pixels. Read from the visual viewport, which
  // knows the width the viewport meta gives: innerWidth read early can still
  // be a phone's 980-pixel desktop width.
  function viewportSize() {
    var view = window.visualViewport;
    if (view && view.width > 0 && view.height > 0) {
      return [view.width, view.height];
    }
    return [document.documentElement.clientWidth || window.innerWidth,
            document.documentElement.clientHeight || window.innerHeight];
  }

  function deviceRatio() {
    return window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
  }

  // Device pixels per game pixel: the largest whole number at which the
  // client fits, and never below one.
  function fittingScale() {
    var area = viewportSize();
    var ratio = deviceRatio();
    // A hair of slack: 392.7 CSS pixels at 2.75 are 1080 device pixels.
    var fits = Math.min(area[0] * ratio / clientSize[0], area[1] * ratio / clientSize[1]);
    return Math.max(1, Math.floor(fits + 1e-6));
  }

  function layout() {
    var width = clientSize[0];
    var height = clientSize[1];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var fitting = fittingScale();
    // Full screen shows the largest picture that fits, as the window's does.
    deviceScale = document.fullscreenElement || chosenScale === 0 ? fitting : Math.min(chosenScale, fitting);
    var ratio = deviceRatio();
    scale = deviceScale / ratio;
    document.body.dataset.scale = deviceScale;
    var area = viewportSize();
    var screen = document.getElementById("screen");
    var left = Math.max(0, Math.floor((area[0] * ratio - width * deviceScale) / 2)) / ratio;
    var top = Math.max(0, Math.floor((area[1] * ratio - height * deviceScale) / 2)) / ratio;
    screen.style.left = left + "px";
    screen.style.top = top + "px";
    screen.style.width = width * scale + "px";
    canvas.style.width = width * scale + "px";
    canvas.style.height = height * scale + "px";
    menubar.style.height = MENU_BAR_ROWS * scale + "px";
    // An open menu reaches at most to the bottom of the visible area, and
    // scrolls beyond it (a phone on its side has few rows).
    screen.style.setProperty("--below-bar", Math.max(0, area[1] - top - MENU_BAR_ROWS * scale) + "px");
    menubar.style.fontSize = 12 * scale + "px";
  }

  // A turned phone or a resized window: the picture is fitted again at once,
  // and once the resizing has settled the game takes a client of the new
  // shape: on the title screen it starts afresh, a game in play goes on.
  var reshapeTimer = null;
  var gameSeed = 0;

  function viewportChanged() {
    layout();
    if (reshapeTimer !== null) {
      clearTimeout(reshapeTimer);
    }
    // Once the resizing has settled: a dragged window edge sends many.
    reshapeTimer = setTimeout(reshape, 150);
  }

  function reshape() {
    reshapeTimer = null;
    if (!playing || params.has("screen") || state.question !== QUESTION.NONE || infoOpen ||
        overlay.classList.contains("shown") || press !== null) {
      return;
    }
    var size = screenSize();
    if (size[0] === clientSize[0] && size[1] === clientSize[1]) {
      return;
    }
    if (state.idle !== 1) {
      if (_skReshape(size[0], size[1])) {
        clientSize = size;
        layout();
        pump();
      } else if (state.levelEnd) {
        reshapeTimer = setTimeout(reshape, 500);  // once the level end is over
      }
      return;
    }
    // The canvas first: a canvas given a new size is cleared.
    clientSize = size;
    layout();
    if (!_skStart(size[0], size[1], gameSeed)) {
      fail("The level library in skurrow-data.bin is damaged");
      return;
    }
    pump();
  }

  function screenSize() {
    // A device's screen keeps its task bar's rows, as the desktop's --screen.
    var match = /^(\d+)x(\d+)$/.exec(lastParam("screen") || "");
    if (match && Number(match[1]) >= 1 && Number(match[2]) > TASK_BAR_ROWS) {
      return [Math.min(Number(match[1]), LARGEST_CLIENT),
              Math.min(Number(match[2]) - TASK_BAR_ROWS, LARGEST_CLIENT)];
    }
    var area = viewportSize();
    var ratio = deviceRatio();
    var pixels = Math.max(1, Math.floor(ratio + 1e-6));
    return [Math.max(SMALLEST_CLIENT[0], Math.min(Math.floor(area[0] * ratio / pixels + 1e-6), LARGEST_CLIENT)),
            Math.max(SMALLEST_CLIENT[1], Math.min(Math.floor(area[1] * ratio / pixels + 1e-6), LARGEST_CLIENT))];
  }

  // A parameter given more than once counts by its last value, as the
  // desktop's options do.
  function lastParam(name) {
    var values = params.getAll(name);
    return values.length > 0 ? values[values.length - 1] : null;
  }

  // A number parameter the module has checked (skCheckParameter), small
  // enough to be exact here; the ticks go to the module as text.
  function numberParam(name, fallback) {
    var text = lastParam(name);
    return text !== null && /^\d+$/.test(text) ? Number(text) : fallback;
  }

  function fail(text) {
    document.body.dataset.done = "error";
    document.getElementById("notices").textContent = text;
    document.body.classList.add("headless");
  }
