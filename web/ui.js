// The page around the game module: the canvas, the HTML menu bar, the
// dialogs that answer the game's questions, the sounds and the page's own
// headless mode. Linked after the module (--post-js), so it sees the
// module's heap and exports directly.
var skurrowPage = (function () {
  "use strict";

  var params = new URLSearchParams(window.location.search);
  var MENU_BAR_ROWS = 26;
  var LARGEST_CLIENT = 640;
  var TASK_BAR_ROWS = 26;
  var CMD = { GRASS: 210, DESERT: 211, ICE: 212, HELL: 213, ABORT: 220, EXIT: 221, SOUND: 300, PAUSE: 301,
              ABOUT: 40004, INSTRUCTIONS: 40005 };
  var QUESTION = { NONE: 0, LOSE: 1, ABORT: 2, NAME: 3 };
  var ANSWER = { OK: 0, YES: 1, NO: 2, NAME: 3 };
  var NAME_MAX_UNITS = 18;
  var MENUS = [
    { title: "&File", items: [[CMD.GRASS, "&Grass"], [CMD.DESERT, "&Desert"], [CMD.ICE, "&Ice"],
                               [CMD.HELL, "&Hell"], [CMD.ABORT, "&Abort"], null, [CMD.EXIT, "E&xit"]] },
    { title: "&Options", items: [[CMD.SOUND, "&Sound"], [CMD.PAUSE, "&Pause"]] },
    { title: "&Help", items: [[CMD.INSTRUCTIONS, "&Instructions"], null, [CMD.ABOUT, "&About"]] }
  ];
  var SOUND_FILES = ["WEWIN.WAV", "PUTDOWN.WAV", "GAS.WAV", "WELLDONE.WAV", "VICTORY.WAV", "POISON.WAV",
                     "CHOKE.WAV", "NEWSEX.WAV", "BIRTH.WAV", "DEATH.WAV", "SEX.WAV", "BOMB.WAV", "NUCLEAR.WAV"];
  var ABOUT = { caption: "About Skurrow",
                text: "PocketSkurrow 1.0a\nCode by the rat team\nArt drawn pixel by pixel\nSounds synthesised\n\n" +
                      "Keep the maze clear:\nrats never stop breeding!" };
  var INSTRUCTIONS = { caption: "Instructions",
                       text: "Kill all the rats before they mate and overrun the maze by placing objects in " +
                             "their paths.\n\nYou can use:\n- Bombs which explode\n- Gas which chokes them\n" +
                             "- Nuclear waste to sterilize them\n- Poison\n- Change their gender to male\n" +
                             "- Change their gender to female\n- Stop signs to block their paths\n" +
                             "- Killer rats which eat them" };

  var canvas = document.getElementById("canvas");
  var context = canvas.getContext("2d");
  var menubar = document.getElementById("menubar");
  var overlay = document.getElementById("overlay");
  var scale = 1;
  var timer = null;
  var state = { idle: 1, halted: 1, soundOn: 0, question: 0, levelEnd: 0, score: 0 };
  var pauseChecked = false;
  var shownQuestion = QUESTION.NONE;
  var infoOpen = false;
  var openMenu = null;
  var items = {};
  var ended = false;
  var dataFile = null;
  var audio = null;
  var sounds = {};
  // Fetched while the module compiles; a failure is kept as a reason, to be
  // told once the page can say it.
  var dataRequest = fetch("skurrow-data.bin").then(function (response) {
    if (!response.ok) {
      return "skurrow-data.bin could not be read (" + response.status + ")";
    }
    return response.arrayBuffer();
  }, function (error) {
    return "skurrow-data.bin could not be read (" + error + ")";
  });

  // ---- the picture
  function present(pointer, width, height) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4).slice();
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
    if (!document.body.dataset.firstPicture) {
      document.body.dataset.firstPicture = performance.now().toFixed(1);
    }
  }

  // ---- the clock: the module says how long until something is due
  function pump() {
    if (timer !== null) {
      clearTimeout(timer);
      timer = null;
    }
    if (ended) {
      return;
    }
    var wait = _skPump();
    if (wait >= 0) {
      timer = setTimeout(pump, wait);
    }
  }

  // ---- sound: Web Audio from the same files as the desktop. A page may only
  // start its audio after the player has done something, so the sounds are
  // read at the first press or key with the sound on.
  function wakeAudio() {
    if (audio !== null || state.soundOn !== 1) {
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return;
    }
    audio = new Context();
    SOUND_FILES.forEach(function (name) {
      fetch("sounds/" + name).then(function (response) {
        return response.ok ? response.arrayBuffer() : Promise.reject(new Error(name));
      }).then(function (bytes) {
        return audio.decodeAudioData(bytes);
      }).then(function (buffer) {
        sounds[name] = buffer;
      }).catch(function () {
        // A sound that cannot be read stays silent, as on the desktop.
      });
    });
  }

  function playSound(name) {
    if (audio === null || !sounds[name]) {
      return;
    }
    var source = audio.createBufferSource();
    source.buffer = sounds[name];
    source.connect(audio.destination);
    source.start();
  }

  // ---- the menu bar
  function labelOf(text) {
    var span = document.createElement("span");
    var at = text.indexOf("&");
    if (at < 0) {
      span.textContent = text;
      return { element: span, key: "" };
    }
    var key = text.charAt(at + 1);
    span.appendChild(document.createTextNode(text.slice(0, at)));
    var underline = document.createElement("u");
    underline.textContent = key;
    span.appendChild(underline);
    span.appendChild(document.createTextNode(text.slice(at + 2)));
    return { element: span, key: key.toLowerCase() };
  }

  function buildMenus() {
    MENUS.forEach(function (menu) {
      var element = document.createElement("div");
      element.className = "menu";
      var title = document.createElement("div");
      title.className = "title";
      var label = labelOf(menu.title);
      title.appendChild(label.element);
      element.appendChild(title);
      var list = document.createElement("div");
      list.className = "items";
      list.setAttribute("role", "menu");
      menu.element = element;
      menu.key = label.key;
      menu.entries = [];
      menu.items.forEach(function (item) {
        if (item === null) {
          var line = document.createElement("div");
          line.className = "separator";
          list.appendChild(line);
          return;
        }
        var row = document.createElement("div");
        row.className = "item";
        row.setAttribute("role", "menuitem");
        row.dataset.command = item[0];
        var itemLabel = labelOf(item[1]);
        row.appendChild(itemLabel.element);
        row.addEventListener("click", function (event) {
          event.stopPropagation();
          choose(item[0]);
        });
        list.appendChild(row);
        items[item[0]] = row;
        menu.entries.push({ command: item[0], key: itemLabel.key });
      });
      element.appendChild(list);
      title.addEventListener("pointerdown", function (event) {
        event.preventDefault();
        event.stopPropagation();
        wakeAudio();
        setOpenMenu(openMenu === menu ? null : menu);
      });
      title.addEventListener("pointerenter", function () {
        if (openMenu !== null && openMenu !== menu) {
          setOpenMenu(menu);
        }
      });
      menubar.appendChild(element);
    });
  }

  function setOpenMenu(menu) {
    MENUS.forEach(function (m) {
      m.element.classList.toggle("open", m === menu);
    });
    openMenu = menu;
  }

  function enabled(command) {
    return !items[command].classList.contains("disabled");
  }

  function syncMenus() {
    var playing = state.idle === 0;
    [CMD.GRASS, CMD.DESERT, CMD.ICE, CMD.HELL].forEach(function (command) {
      items[command].classList.toggle("disabled", playing);
    });
    items[CMD.ABORT].classList.toggle("disabled", !playing);
    items[CMD.PAUSE].classList.toggle("disabled", !playing);
    if (!playing) {
      pauseChecked = false;
    }
    items[CMD.PAUSE].classList.toggle("checked", pauseChecked);
    items[CMD.SOUND].classList.toggle("checked", state.soundOn === 1);
  }

  function choose(command) {
    setOpenMenu(null);
    if (!enabled(command) || shownQuestion !== QUESTION.NONE || infoOpen || ended) {
      return;
    }
    if (command === CMD.EXIT) {
      exitGame();
      return;
    }
    if (command === CMD.ABOUT || command === CMD.INSTRUCTIONS) {
      var info = command === CMD.ABOUT ? ABOUT : INSTRUCTIONS;
      infoOpen = true;
      _skDialogOpen(1);
      showDialog(info.caption, info.text, [["OK", function () {
        infoOpen = false;
        _skDialogOpen(0);
        pump();
      }]]);
      return;
    }
    _skCommand(command);
    if (command === CMD.PAUSE) {
      pauseChecked = state.halted === 1;
      syncMenus();
    }
    if (command === CMD.SOUND) {
      wakeAudio();
    }
    pump();
  }

  // Exit leaves the game where a window would close: nothing runs on, and
  // the page says how to come back.
  function exitGame() {
    ended = true;
    if (timer !== null) {
      clearTimeout(timer);
    }
    showDialog("Skurrow!", "The game has ended. Reload the page to play again.", []);
  }

  // ---- dialogs
  function showDialog(caption, text, buttons, input) {
    overlay.textContent = "";
    var box = document.createElement("div");
    box.className = "dialog";
    box.setAttribute("role", "dialog");
    var bar = document.createElement("div");
    bar.className = "caption";
    bar.textContent = caption;
    box.appendChild(bar);
    var body = document.createElement("div");
    body.className = "body";
    body.textContent = text;
    // A picture goes above the text, a text field below it.
    if (input && input.tagName === "CANVAS") {
      body.insertBefore(input, body.firstChild);
    } else if (input) {
      body.appendChild(input);
    }
    box.appendChild(body);
    var row = document.createElement("div");
    row.className = "buttons";
    buttons.forEach(function (button) {
      var element = document.createElement("button");
      var label = labelOf(button[0]);
      element.appendChild(label.element);
      element.dataset.answer = button[0].replace("&", "");
      element.addEventListener("click", function () {
        overlay.classList.remove("shown");
        overlay.textContent = "";
        button[1]();
      });
      row.appendChild(element);
    });
    box.appendChild(row);
    overlay.appendChild(box);
    overlay.classList.add("shown");
    var first = input && input.tagName === "INPUT" ? input : row.querySelector("button");
    if (first) {
      first.focus();
    }
  }

  function answer(kind, name) {
    shownQuestion = QUESTION.NONE;
    if (kind === ANSWER.NAME) {
      var units = Math.min(name.length, NAME_MAX_UNITS);
      // A high surrogate left alone at the cut goes with it.
      if (units > 0 && units < name.length && (name.charCodeAt(units - 1) & 0xfc00) === 0xd800) {
        --units;
      }
      var pointer = _malloc(Math.max(units, 1) * 2);
      for (var i = 0; i < units; ++i) {
        HEAPU16[(pointer >> 1) + i] = name.charCodeAt(i);
      }
      _skAnswer(kind, pointer, units);
      _free(pointer);
    } else {
      _skAnswer(kind, 0, 0);
    }
    pump();
  }

  // A sheet of the data file on a canvas of its own, for the dialogs: the
  // entry is its width and height, then R, G, B a pixel.
  function sheetCanvas(name) {
    var view = new DataView(dataFile);
    var count = view.getUint32(8, true);
    var at = 12;
    for (var i = 0; i < count; ++i) {
      var nameSize = view.getUint32(at, true);
      var entryName = String.fromCharCode.apply(null, new Uint8Array(dataFile, at + 4, nameSize));
      at += 4 + nameSize;
      var size = view.getUint32(at, true);
      at += 4;
      if (entryName === "sheet/" + name) {
        var width = view.getUint32(at, true);
        var height = view.getUint32(at + 4, true);
        var rgb = new Uint8Array(dataFile, at + 8, width * height * 3);
        var picture = document.createElement("canvas");
        picture.width = width;
        picture.height = height;
        picture.style.width = width * scale + "px";
        picture.style.imageRendering = "pixelated";
        var image = picture.getContext("2d").createImageData(width, height);
        for (var p = 0; p < width * height; ++p) {
          image.data[4 * p] = rgb[3 * p];
          image.data[4 * p + 1] = rgb[3 * p + 1];
          image.data[4 * p + 2] = rgb[3 * p + 2];
          image.data[4 * p + 3] = 255;
        }
        picture.getContext("2d").putImageData(image, 0, 0);
        return picture;
      }
      at += size;
    }
    return null;
  }

  function askQuestion(question) {
    shownQuestion = question;
    if (question === QUESTION.LOSE) {
      var picture = sheetCanvas("WE_WIN");
      if (picture !== null) {
        picture.style.display = "block";
        picture.style.margin = "0 auto 8px";
      }
      showDialog("We win!", "You have been overrun!", [["OK", function () { answer(ANSWER.OK); }]], picture);
      if (picture !== null) {
        picture.parentNode.style.textAlign = "center";
      }
    } else if (question === QUESTION.ABORT) {
      showDialog("Skurrow!", "Are you sure you want to abort?",
                 [["&Yes", function () { answer(ANSWER.YES); }], ["&No", function () { answer(ANSWER.NO); }]]);
    } else if (question === QUESTION.NAME) {
      var input = document.createElement("input");
      input.maxLength = NAME_MAX_UNITS;
      input.addEventListener("keydown", function (event) {
        if (event.key === "Enter") {
          overlay.classList.remove("shown");
          answer(ANSWER.NAME, input.value);
        }
      });
      showDialog("Good Score!", "Please enter your name:", [["OK", function () { answer(ANSWER.NAME, input.value); }]],
                 input);
    }
  }

  // The module tells the page what it shows after every step.
  function sync(idle, halted, soundOn, question, levelEnd, score) {
    state = { idle: idle, halted: halted, soundOn: soundOn, question: question, levelEnd: levelEnd, score: score };
    document.body.dataset.idle = idle;
    document.body.dataset.question = question;
    syncMenus();
    if (question !== shownQuestion && question !== QUESTION.NONE) {
      askQuestion(question);
    }
  }

  function notice(text, caption) {
    showDialog(caption, text, [["OK", function () {}]]);
  }

  // ---- the pen and the keys
  function clientPoint(event) {
    var box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) / scale), Math.floor((event.clientY - box.top) / scale)];
  }

  function listen() {
    canvas.addEventListener("pointerdown", function (event) {
      if (event.button !== 0 || ended) {
        return;
      }
      setOpenMenu(null);
      wakeAudio();
      canvas.setPointerCapture(event.pointerId);
      var at = clientPoint(event);
      _skPenDown(at[0], at[1]);
      pump();
    });
    canvas.addEventListener("pointermove", function (event) {
      if ((event.buttons & 1) !== 0 && !ended) {
        var at = clientPoint(event);
        _skPenMove(at[0], at[1]);
      }
    });
    canvas.addEventListener("pointerup", function (event) {
      if (event.button !== 0 || ended) {
        return;
      }
      var at = clientPoint(event);
      _skPenUp(at[0], at[1]);
      pump();
    });
    // A press anywhere but on the menus closes an open menu.
    document.addEventListener("pointerdown", function (event) {
      if (!menubar.contains(event.target)) {
        setOpenMenu(null);
      }
    });
    document.addEventListener("keydown", function (event) {
      wakeAudio();
      if (overlay.classList.contains("shown")) {
        // A dialog's buttons answer to their access keys.
        var key = event.key.toLowerCase();
        overlay.querySelectorAll("button").forEach(function (button) {
          var u = button.querySelector("u");
          if (!event.target.matches("input") && u && u.textContent.toLowerCase() === key) {
            button.click();
          }
        });
        return;
      }
      var letter = event.key.length === 1 ? event.key.toLowerCase() : "";
      if (event.altKey && letter) {
        MENUS.forEach(function (menu) {
          if (menu.key === letter) {
            event.preventDefault();
            setOpenMenu(menu);
          }
        });
      } else if (openMenu !== null && event.key === "Escape") {
        setOpenMenu(null);
      } else if (openMenu !== null && letter) {
        openMenu.entries.forEach(function (entry) {
          if (entry.key === letter) {
            event.preventDefault();
            choose(entry.command);
          }
        });
      }
    });
  }

  // ---- the page's size: the client is as large as the window makes it,
  // shown at the largest whole-number scale that fits.
  function layout(width, height) {
    canvas.width = width;
    canvas.height = height;
    scale = Math.max(1, Math.floor(Math.min(window.innerWidth / width, window.innerHeight / height)));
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
    layout(size[0], size[1]);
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
    var seed = params.has("seed") ? numberParam("seed", 0) : (Date.now() >>> 0);
    if (!_skStart(size[0], size[1], seed >>> 0)) {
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

  return { present: present, playSound: playSound, sync: sync, notice: notice,
           censusLine: function () {}, noticeLine: function () {} };
})();
