// The dialogs that answer the game's questions and show its notices.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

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
      // The name goes whole: the module cuts it to what the table keeps.
      var units = name.length;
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
      showDialog(TEXTS.lose.caption, TEXTS.lose.text, [[TEXTS.ok, function () { answer(ANSWER.OK); }]], picture);
      if (picture !== null) {
        picture.parentNode.style.textAlign = "center";
      }
    } else if (question === QUESTION.ABORT) {
      showDialog(TEXTS.abort.caption, TEXTS.abort.text,
                 [["&Yes", function () { answer(ANSWER.YES); }], ["&No", function () { answer(ANSWER.NO); }]]);
    } else if (question === QUESTION.NAME) {
      var input = document.createElement("input");
      input.addEventListener("keydown", function (event) {
        if (event.key === "Enter") {
          overlay.classList.remove("shown");
          answer(ANSWER.NAME, input.value);
        }
      });
      showDialog(TEXTS.name.caption, TEXTS.name.text, [[TEXTS.ok, function () { answer(ANSWER.NAME, input.value); }]],
                 input);
    }
  }

  // The module tells the page what it shows after every step.
  function sync(idle, halted, question, levelEnd, score) {
    state = { idle: idle, halted: halted, question: question, levelEnd: levelEnd, score: score };
    document.body.dataset.idle = idle;
    document.body.dataset.halted = halted;
    document.body.dataset.question = question;
    syncFullScreen();
    syncPageCommands();
    if (question !== shownQuestion && question !== QUESTION.NONE) {
      askQuestion(question);
    }
  }

  function showInput(selected, viewX, viewY, stock, cursorX, cursorY) {
    document.body.dataset.selected = selected;
    document.body.dataset.stock = stock;
    document.body.dataset.view = viewX + "," + viewY;
    document.body.dataset.cursor = cursorX < 0 ? "" : cursorX + "," + cursorY;
  }

  function notice(text, caption) {
    showDialog(caption, text, [[TEXTS.ok, function () {}]]);
  }
