// The headless mode and the start-up; the end of the closure.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the page's parameters, checked as the desktop checks its options of
  // the same names: a bad one stops the page with the desktop's own line.
  // Returns that line, or null.
  function refusedParameter(headless) {
    var refused = null;
    // Each name once, by its last value, as the desktop's options count.
    Array.from(new Set(params.keys())).forEach(function (name) {
      if (refused === null) {
        var namePointer = textOnHeap(name);
        var valuePointer = textOnHeap(lastParam(name));
        var line = UTF8ToString(_skCheckParameter(namePointer[0], valuePointer[0], headless ? 1 : 0));
        _free(namePointer[0]);
        _free(valuePointer[0]);
        refused = line === "" ? null : line;
      }
    });
    return refused;
  }

  // A copy of the text as UTF-8 bytes in the module's memory, to be freed:
  // [pointer, length]. A NUL in the text is a byte like any other.
  function textOnHeap(text) {
    var bytes = lengthBytesUTF8(text);
    var pointer = _malloc(bytes + 1);
    stringToUTF8(text, pointer, bytes + 1);
    return [pointer, bytes];
  }

  // ---- the headless mode: ?seed=1&set=0&ticks=200&census=1[&script=...][&frame=1]
  function runHeadless(size) {
    document.body.classList.add("headless");
    menubar.style.display = "none";
    var census = [];
    var notices = [];
    skurrowPage.censusLine = function (line) { census.push(line); };
    skurrowPage.noticeLine = function (line) { notices.push(line); };
    var script = textOnHeap(lastParam("script") || "");
    var ticks = textOnHeap(lastParam("ticks") || "0");
    var code = _skHeadless(numberParam("seed", 0) >>> 0, numberParam("set", 0), ticks[0],
                           lastParam("census") === "1" ? 1 : 0, script[0], script[1], size[0], size[1],
                           lastParam("frame") === "1" ? 1 : 0);
    _free(script[0]);
    _free(ticks[0]);
    document.getElementById("census").textContent = census.join("");
    document.getElementById("notices").textContent = notices.join("");
    document.body.dataset.done = String(code);
  }

  function start(data) {
    dataFile = data;
    var pointer = _malloc(data.byteLength);
    HEAPU8.set(new Uint8Array(data), pointer);
    var loaded = _skLoadData(pointer, data.byteLength);
    _free(pointer);
    if (!loaded) {
      fail("skurrow-data.bin is not the game's data file");
      return;
    }
    var refused = refusedParameter(params.has("ticks"));
    if (refused !== null) {
      if (params.has("ticks")) {
        // As the desktop's headless run ends: the line, exit code 2.
        document.body.classList.add("headless");
        document.getElementById("notices").textContent = "skurrow: " + refused + "\n";
        document.body.dataset.done = "2";
      } else {
        fail(refused);
      }
      return;
    }
    var size = screenSize();
    clientSize = size;
    layout();
    if (params.has("ticks")) {
      runHeadless(size);
      return;
    }
    if (params.has("bench")) {
      document.body.classList.add("headless");
      document.getElementById("census").textContent =
        "tick_ms=" + _skBenchTicks(numberParam("bench", 1000)).toFixed(4) + "\n";
      document.body.dataset.done = "0";
      return;
    }
    buildMenus();
    listen();
    installOffline();
    keepStorage();
    playing = true;
    var seed = params.has("seed") ? numberParam("seed", 0) : (Date.now() >>> 0);
    gameSeed = seed >>> 0;
    if (!_skStart(size[0], size[1], gameSeed)) {
      fail("The level library in skurrow-data.bin is damaged");
      return;
    }
    document.body.dataset.done = "ready";
    pump();
  }

  Module["onRuntimeInitialized"] = function () {
    dataRequest.then(function (data) {
      if (typeof data === "string") {
        fail(data);
      } else {
        start(data);
      }
    });
  };

  return { present: present, playSound: playSound, sync: sync, commandState: commandState, showInput: showInput, notice: notice,
           giveFile: giveFile,
           censusLine: function () {}, noticeLine: function () {} };
})();
