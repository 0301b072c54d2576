// The page's size and zoom.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the page's size: the client is as large as the window makes it,
  // shown at the largest whole-number scale that fits.
  function fittingScale() {
    var width = clientSize[0];
    var height = clientSize[1];
    return Math.max(1, Math.floor(Math.min(window.innerWidth / width, window.innerHeight / height)));
  }

  function layout() {
    var width = clientSize[0];
    var height = clientSize[1];
    canvas.width = width;
    canvas.height = height;
    var fitting = fittingScale();
    // Full screen shows the largest picture that fits, as the window's does.
    scale = document.fullscreenElement || chosenScale === 0 ? fitting : Math.min(chosenScale, fitting);
    document.body.dataset.scale = scale;
    var screen = document.getElementById("screen");
    screen.style.width = width * scale + "px";
    canvas.style.width = width * scale + "px";
    canvas.style.height = height * scale + "px";
    menubar.style.height = MENU_BAR_ROWS * scale + "px";
    menubar.style.fontSize = 12 * scale + "px";
  }

  function screenSize() {
    // A device's screen keeps its task bar's rows, as the desktop's --screen.
    var match = /^(\d+)x(\d+)$/.exec(params.get("screen") || "");
    if (match && Number(match[1]) >= 1 && Number(match[2]) > TASK_BAR_ROWS) {
      return [Math.min(Number(match[1]), LARGEST_CLIENT),
              Math.min(Number(match[2]) - TASK_BAR_ROWS, LARGEST_CLIENT)];
    }
    return [Math.max(1, Math.min(window.innerWidth, LARGEST_CLIENT)),
            Math.max(1, Math.min(window.innerHeight, LARGEST_CLIENT))];
  }

  function numberParam(name, fallback) {
    var text = params.get(name);
    return text !== null && /^\d+$/.test(text) ? Number(text) : fallback;
  }

  function fail(text) {
    document.body.dataset.done = "error";
    document.getElementById("notices").textContent = text;
    document.body.classList.add("headless");
  }
