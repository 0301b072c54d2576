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

  // Where the picture goes in the page, as the module places it for the
  // window too.
  function placePicture(areaWidth, areaHeight, width, height, fill) {
    var words = _skPlacePicture(areaWidth, areaHeight, width, height, fill ? 1 : 0) >> 2;
    return { scale: HEAP32[words], left: HEAP32[words + 1], top: HEAP32[words + 2], smooth: HEAP32[words + 3] === 1,
             width: HEAP32[words + 4], height: HEAP32[words + 5] };
  }

  function layout() {
    var width = clientSize[0];
    var height = clientSize[1];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var fitting = fittingScale();
    var fullScreen = !!document.fullscreenElement;
    // Full screen shows the largest picture that fits, as the window's does,
    // filled out when that is small and the player has not turned it off.
    deviceScale = fullScreen || chosenScale === 0 ? fitting : Math.min(chosenScale, fitting);
    var ratio = deviceRatio();
    var area = viewportSize();
    placement = fullScreen ? placePicture(Math.floor(area[0] * ratio), Math.floor(area[1] * ratio), width, height,
                                          fillScreen) : null;
    var filling = placement !== null && placement.smooth;
    var deviceWidth = filling ? placement.width : width * deviceScale;
    var deviceHeight = filling ? placement.height : height * deviceScale;
    scale = deviceHeight / height / ratio;
    document.body.dataset.scale = deviceScale;
    document.body.dataset.filled = filling ? deviceWidth + "x" + deviceHeight : "";
    var screen = document.getElementById("screen");
    var left = Math.max(0, Math.floor((area[0] * ratio - deviceWidth) / 2)) / ratio;
    var top = Math.max(0, Math.floor((area[1] * ratio - deviceHeight) / 2)) / ratio;
    screen.style.left = left + "px";
    screen.style.top = top + "px";
    screen.style.width = deviceWidth / ratio + "px";
    canvas.style.width = deviceWidth / ratio + "px";
    canvas.style.height = deviceHeight / ratio + "px";
    menubar.style.height = MENU_BAR_ROWS * scale + "px";
    // An open menu reaches at most to the bottom of the visible area, and
    // scrolls beyond it (a phone on its side has few rows).
    screen.style.setProperty("--below-bar", Math.max(0, area[1] - top - MENU_BAR_ROWS * scale) + "px");
    menubar.style.fontSize = 12 * scale + "px";
    if (filling) {
      if (filled === null) {
        filled = document.createElement("canvas");
        filled.id = "filled";
        screen.insertBefore(filled, canvas.nextSibling);
      }
      filled.width = deviceWidth;
      filled.height = deviceHeight;
      filled.style.width = deviceWidth / ratio + "px";
      filled.style.height = deviceHeight / ratio + "px";
      showFilled();
    } else if (filled !== null) {
      filled.parentNode.removeChild(filled);
      filled = null;
    }
  }

  // The picture enlarged by a whole number with square pixels, then reduced
  // once, smoothly, to the size that fills the screen.
  function showFilled() {
    if (filled === null || placement === null) {
      return;
    }
    var big = document.createElement("canvas");
    big.width = canvas.width * placement.scale;
    big.height = canvas.height * placement.scale;
    var enlarge = big.getContext("2d");
    enlarge.imageSmoothingEnabled = false;
    enlarge.drawImage(canvas, 0, 0, big.width, big.height);
    var reduce = filled.getContext("2d");
    reduce.imageSmoothingEnabled = true;
    reduce.imageSmoothingQuality = "high";
    reduce.drawImage(big, 0, 0, filled.width, filled.height);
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
    if (!startOnPack(size, gameSeed)) {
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

  // A number parameter the module has checked (skCheckParameters), small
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
