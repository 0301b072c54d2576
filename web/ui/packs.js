// Level packs: File > Open Level Pack with a file picker, a pack file
// dropped on the page, the pack of the address (?levels=) and the way back
// to the shipped mazes.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the mazes in play. The module reads and checks a pack and keeps its
  // scores and saved game under the pack's own names; the page keeps the
  // pack opened last (its name and bytes), so that it is still in play
  // when the page is opened again and a game kept on it can go on, until
  // the player chooses the shipped mazes.
  var PACK_KEY = "skurrow.pack";
  var PACK_CAPTION = "Level pack";
  var packInPlay = (function () {
    try {
      var kept = JSON.parse(window.localStorage.getItem(PACK_KEY));
      if (kept && typeof kept.name === "string" && typeof kept.bytes === "string") {
        return { name: kept.name, bytes: Uint8Array.from(atob(kept.bytes), function (c) { return c.charCodeAt(0); }) };
      }
    } catch (error) {
      // Nothing kept, or not readable: the shipped mazes.
    }
    return null;
  })();

  function keepPack(pack) {
    packInPlay = pack;
    try {
      if (pack === null) {
        window.localStorage.removeItem(PACK_KEY);
      } else {
        var text = "";
        for (var i = 0; i < pack.bytes.length; ++i) {
          text += String.fromCharCode(pack.bytes[i]);
        }
        window.localStorage.setItem(PACK_KEY, JSON.stringify({ name: pack.name, bytes: btoa(text) }));
      }
    } catch (error) {
      // Storage refused: the pack stays in play until the page is left.
    }
  }

  // Which mazes the module plays, for the menu and the page's tests.
  function syncPack() {
    var id = UTF8ToString(_skLevelsId());
    document.body.dataset.levels = id;
    var titleScreen = state.idle === 1 && state.question === QUESTION.NONE;
    commandState("shipped", titleScreen && id !== "" ? 1 : 0, 0);
  }

  // Starts the game on the pack in play; false when the level library is
  // unusable. A kept pack that is refused now is told and forgotten.
  function startOnPack(size, seed) {
    var pack = bytesOnHeap(packInPlay === null ? null : packInPlay.bytes);
    var name = textOnHeap(packInPlay === null ? "" : packInPlay.name);
    var started = _skStart(size[0], size[1], seed, pack[0], pack[1], name[0]);
    _free(pack[0]);
    _free(name[0]);
    if (started === 2) {
      keepPack(null);
    }
    syncPack();
    return started !== 0;
  }

  // A pack's bytes, named by its file (or "levels" for the address's), put
  // in play in place of the mazes in play; the module tells a refusal.
  function openPack(bytes, name) {
    var pack = bytesOnHeap(bytes);
    var namePointer = textOnHeap(name);
    var taken = _skOpenPack(pack[0], pack[1], namePointer[0]);
    _free(pack[0]);
    _free(namePointer[0]);
    if (taken) {
      keepPack({ name: name, bytes: bytes });
    }
    syncPack();
    pump();
  }

  var packInput = null;

  function pickPack() {
    if (packInput === null) {
      packInput = document.createElement("input");
      packInput.type = "file";
      packInput.accept = ".pack,.txt,text/plain";
      packInput.style.display = "none";
      packInput.addEventListener("change", function () {
        var file = packInput.files[0];
        packInput.value = "";  // the same file may be chosen again
        if (file) {
          readPack(file);
        }
      });
      document.body.appendChild(packInput);
    }
    packInput.click();
  }

  function readPack(file) {
    // A file past the game's most is refused by the module without being
    // read whole: the bytes up to one past the most tell it so.
    file.slice(0, _skPackMostBytes() + 1).arrayBuffer().then(function (buffer) {
      openPack(new Uint8Array(buffer), file.name);
    }, function () {
      notice(file.name + " could not be read; the mazes in play stay.", PACK_CAPTION);
    });
  }

  function shippedMazes() {
    if (_skShippedMazes()) {
      keepPack(null);
    }
    syncPack();
    pump();
  }

  // A file dropped on the page opens as a pack, as one dropped on the
  // window does; with a game in play the module says to wait.
  function listenForPacks() {
    document.addEventListener("dragover", function (event) {
      if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, "Files") >= 0) {
        event.preventDefault();
      }
    });
    document.addEventListener("drop", function (event) {
      var files = event.dataTransfer ? event.dataTransfer.files : null;
      if (files === null || files.length === 0) {
        return;
      }
      event.preventDefault();  // the browser would leave the game to show the file
      if (files.length === 1 && playing && shownQuestion === QUESTION.NONE && !infoOpen &&
          !overlay.classList.contains("shown")) {
        readPack(files[0]);
      }
    });
  }
