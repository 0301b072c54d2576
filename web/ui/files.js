// The player's files out of the browser's storage and back in.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the player's files. The page keeps them in the browser's storage,
  // which the player cannot reach and a browser may clear: Export saves each
  // as the file the desktop program keeps (the same name, the same bytes),
  // Import takes such files back. The module checks every chosen file with
  // the game's own readers before any is written, so a damaged one changes
  // nothing.
  var PLAYER_FILES = [{ kind: 0, label: "High scores" }, { kind: 1, label: "Options" },
                      { kind: 2, label: "Saved game" }];
  var FILES_CAPTION = { export: "Export Files", import: "Import Files" };
  var LONGEST_FILE = (1 << 20) + 1;  // a saved game's most, and one more to tell it

  function pageCommand(command) {
    if (command === "export") {
      exportFiles();
    } else if (command === "import") {
      importFiles();
    } else if (command === "shipped") {
      shippedMazes();
    }
  }

  // Import only on the title screen: a game in play keeps its own files and
  // would write over them.
  function syncPageCommands() {
    var titleScreen = state.idle === 1 && state.question === QUESTION.NONE;
    commandState("import", titleScreen ? 1 : 0, 0);
    syncPack();
  }

  function exportFiles() {
    var list = document.createElement("div");
    list.className = "files";
    PLAYER_FILES.forEach(function (file) {
      var button = document.createElement("button");
      button.dataset.kind = file.kind;
      button.textContent = file.label;
      button.disabled = _skFileGive(file.kind, 0) === 0;
      button.addEventListener("click", function () {
        _skFileGive(file.kind, 1);
      });
      list.appendChild(button);
    });
    showDialog(FILES_CAPTION.export, "Save a file to keep it, or to take it to the desktop program.",
               [[TEXTS.ok, function () {}]], list);
  }

  // The module hands over a file's bytes; the browser saves them.
  function giveFile(name, pointer, size) {
    var bytes = HEAPU8.slice(pointer, pointer + size);
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 60000);
  }

  var fileInput = null;

  function importFiles() {
    if (fileInput === null) {
      fileInput = document.createElement("input");
      fileInput.type = "file";
      fileInput.multiple = true;
      fileInput.accept = ".dat,.opt,.sav";
      fileInput.style.display = "none";
      fileInput.addEventListener("change", function () {
        var chosen = Array.prototype.slice.call(fileInput.files);
        fileInput.value = "";  // the same files may be chosen again
        takeFiles(chosen);
      });
      document.body.appendChild(fileInput);
    }
    fileInput.click();
  }

  function filesTold(text) {
    document.body.dataset.imported = text;
    notice(text, FILES_CAPTION.import);
  }

  function takeFiles(files) {
    if (files.length === 0) {
      return;
    }
    Promise.all(files.map(function (file) {
      if (file.size > LONGEST_FILE) {
        return { name: file.name, bytes: null };
      }
      return file.arrayBuffer().then(function (buffer) {
        return { name: file.name, bytes: new Uint8Array(buffer) };
      }, function () {
        return { name: file.name, bytes: null };
      });
    })).then(function (read) {
      // Every file is checked before any is written: the first problem is
      // told in one line, and nothing changes.
      var checked = [];
      for (var i = 0; i < read.length; ++i) {
        if (read[i].bytes === null) {
          filesTold(read[i].name + " could not be read, or is too long; nothing was imported.");
          return;
        }
        var file = inModule(read[i]);
        var namePointer = textOnHeap(file.name);
        var line = UTF8ToString(_skFileCheck(file.kind, file.pointer, file.size, namePointer[0]));
        _free(namePointer[0]);
        if (line !== "") {
          file.free();
          checked.forEach(function (other) { other.free(); });
          filesTold(read[i].name + " " + line + "; nothing was imported.");
          return;
        }
        checked.push(file);
      }
      var taken = [];
      var failed = [];
      checked.forEach(function (file) {
        (_skFileTake(file.kind, file.pointer, file.size) ? taken : failed).push(file.name);
        file.free();
      });
      pump();
      filesTold(failed.length > 0 ? "Not imported: " + failed.join(", ") + "."
                                  : "Imported " + taken.join(", ") + ".");
    });
  }

  // A chosen file's bytes in the module's memory, and what it is.
  function inModule(file) {
    var size = file.bytes.length;
    var pointer = _malloc(Math.max(size, 1));
    HEAPU8.set(file.bytes, pointer);
    var nameBytes = lengthBytesUTF8(file.name) + 1;
    var name = _malloc(nameBytes);
    stringToUTF8(file.name, name, nameBytes);
    var kind = _skFileKind(name, pointer, size);
    _free(name);
    return { name: file.name, kind: kind, pointer: pointer, size: size, free: function () { _free(pointer); } };
  }
