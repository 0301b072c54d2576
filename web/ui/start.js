// The headless mode and the start-up; the end of the closure.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the headless mode: ?seed=1&set=0&ticks=200&census=1[&script=...][&frame=1]
  function runHeadless(size) {
    document.body.classList.add("headless");
    menubar.style.display = "none";
    var census = [];
    var notices = [];
    skurrowPage.censusLine = function (line) { census.push(line); };
    skurrowPage.noticeLine = function (line) { notices.push(line); };
    var script = params.get("script") || "";
    var bytes = lengthBytesUTF8(script) + 1;
    var pointer = _malloc(bytes);
    stringToUTF8(script, pointer, bytes);
    var code = _skHeadless(numberParam("seed", 0) >>> 0, numberParam("set", 0), numberParam("ticks", 0),
                           params.get("census") === "1" ? 1 : 0, pointer, size[0], size[1],
                           params.get("frame") === "1" ? 1 : 0);
    _free(pointer);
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
