// The headless mode and the start-up; the end of the closure.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the page's parameters, checked as the desktop checks its options of
  // the same names: a bad one stops the page with the desktop's own line.
  // Each name goes to the module once, by its last value, as the desktop's
  // options count; a level pack as the bytes the address holds. Returns
  // the line refusing them, or null.
  function refusedParameter(headless) {
    Array.from(new Set(params.keys())).forEach(function (name) {
      var namePointer = textOnHeap(name);
      var value = name === "levels" ? bytesOnHeap(paramBytes(name)) : textOnHeap(lastParam(name));
      _skParameter(namePointer[0], value[0], value[1]);
      _free(namePointer[0]);
      _free(value[0]);
    });
    var line = UTF8ToString(_skCheckParameters(headless ? 1 : 0));
    return line === "" ? null : line;
  }

  // The last value of a parameter as the bytes the address spells: a pack
  // that is not UTF-8 reaches the module as it is, to be refused as the
  // desktop refuses such a file, not mended on the way. Null when the
  // parameter is not given.
  function paramBytes(name) {
    var found = null;
    window.location.search.replace(/^\?/, "").split("&").forEach(function (part) {
      var at = part.indexOf("=");
      var key = new URLSearchParams(at < 0 ? part : part.slice(0, at)).keys().next().value;
      if (key === name) {
        found = at < 0 ? "" : part.slice(at + 1);
      }
    });
    if (found === null) {
      return null;
    }
    var bytes = [];
    var encoder = new TextEncoder();
    for (var i = 0; i < found.length; ++i) {
      var c = found.charAt(i);
      if (c === "%" && /^[0-9a-fA-F]{2}$/.test(found.substr(i + 1, 2))) {
        bytes.push(parseInt(found.substr(i + 1, 2), 16));
        i += 2;
      } else if (c === "+") {
        bytes.push(32);
      } else {
        encoder.encode(c).forEach(function (b) { bytes.push(b); });
      }
    }
    return new Uint8Array(bytes);
  }

  // A copy of the bytes in the module's memory, to be freed: [pointer, length].
  function bytesOnHeap(bytes) {
    var size = bytes === null ? 0 : bytes.length;
    var pointer = _malloc(Math.max(size, 1));
    if (size > 0) {
      HEAPU8.set(bytes, pointer);
    }
    return [pointer, size];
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
    listenForPacks();
    installOffline();
    keepStorage();
    playing = true;
    var seed = params.has("seed") ? numberParam("seed", 0) : (Date.now() >>> 0);
    gameSeed = seed >>> 0;
    if (!startOnPack(size, gameSeed)) {
      fail("The level library in skurrow-data.bin is damaged");
      return;
    }
    if (params.has("levels")) {
      openPack(paramBytes("levels"), "levels");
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
