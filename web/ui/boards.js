// The High Scores and How to Play dialogs.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the information dialogs of our own: the page holds the game while
  // one is open, as About does.
  function closeInformation() {
    overlay.classList.remove("shown");
    overlay.textContent = "";
    infoOpen = false;
    _skInformationClosed();
    pump();
  }

  function cString(pointer) {
    var end = pointer;
    while (HEAPU8[end] !== 0) {
      ++end;
    }
    return new TextDecoder("utf-8").decode(HEAPU8.slice(pointer, end));
  }

  function informationBox(caption, content, buttons) {
    overlay.textContent = "";
    var box = document.createElement("div");
    box.className = "dialog information";
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-label", caption);
    var bar = document.createElement("div");
    bar.className = "caption";
    bar.textContent = caption;
    box.appendChild(bar);
    content.classList.add("body", "scrolling");
    box.appendChild(content);
    var row = document.createElement("div");
    row.className = "buttons";
    buttons.forEach(function (button) {
      var element = document.createElement("button");
      element.appendChild(labelOf(button[0]).element);
      element.dataset.answer = button[0].replace("&", "");
      element.addEventListener("click", button[1]);
      row.appendChild(element);
    });
    box.appendChild(row);
    overlay.appendChild(box);
    overlay.classList.add("shown");
    var last = row.querySelector("button:last-child");
    if (last) {
      last.focus();
    }
    return box;
  }

  // ---- High Scores
  function scoreRows(reset) {
    return cString(_skHighScores(reset ? 1 : 0)).split("\n").filter(function (line) {
      return line.length > 0;
    }).map(function (line) { return line.split("\t"); });
  }

  function fillScoreTable(table, rows) {
    table.textContent = "";
    var head = document.createElement("tr");
    TABLES.highScores.headings.forEach(function (heading) {
      var cell = document.createElement("th");
      cell.textContent = heading;
      head.appendChild(cell);
    });
    table.appendChild(head);
    rows.forEach(function (row) {
      var line = document.createElement("tr");
      row.forEach(function (text, column) {
        var cell = document.createElement("td");
        cell.textContent = text;
        if (column >= 2) {
          cell.style.textAlign = "right";
        }
        line.appendChild(cell);
      });
      table.appendChild(line);
    });
  }

  function showHighScores() {
    infoOpen = true;
    var content = document.createElement("div");
    var table = document.createElement("table");
    table.id = "high-scores";
    fillScoreTable(table, scoreRows(false));
    content.appendChild(table);
    var texts = TABLES.highScores;
    var box = informationBox(texts.caption, content, [
      [texts.reset, function () {
        // Asked over the table; only a yes writes the default table.
        var question = document.createElement("div");
        question.className = "question";
        question.setAttribute("role", "alertdialog");
        question.textContent = texts.question;
        var yes = document.createElement("button");
        yes.appendChild(labelOf("&Yes").element);
        yes.dataset.answer = "Yes";
        var no = document.createElement("button");
        no.appendChild(labelOf("&No").element);
        no.dataset.answer = "No";
        var answers = document.createElement("div");
        answers.className = "buttons";
        answers.appendChild(yes);
        answers.appendChild(no);
        question.appendChild(answers);
        box.appendChild(question);
        no.focus();
        no.addEventListener("click", function () { box.removeChild(question); });
        yes.addEventListener("click", function () {
          box.removeChild(question);
          fillScoreTable(table, scoreRows(true));
        });
      }],
      [texts.close, closeInformation],
    ]);
  }

  // ---- How to Play: the sections from the game's help, the sprites cut
  // from the sheets of the data file through their masks.
  function spriteCanvas(picture) {
    var sheet = sheetCanvas(picture.sheet);
    var size = TABLES.howToPlay.spriteSize;
    var zoom = TABLES.howToPlay.pictureScale;
    var sprite = document.createElement("canvas");
    sprite.width = size;
    sprite.height = size;
    sprite.style.width = size * zoom + "px";
    sprite.style.height = size * zoom + "px";
    sprite.style.imageRendering = "pixelated";
    sprite.dataset.sheet = picture.sheet;
    if (sheet === null) {
      return sprite;
    }
    var from = sheet.getContext("2d");
    var body = from.getImageData(picture.x, picture.y, size, size);
    var mask = from.getImageData(picture.x, picture.maskY, size, size);
    for (var p = 0; p < size * size; ++p) {
      var black = mask.data[4 * p] === 0 && mask.data[4 * p + 1] === 0 && mask.data[4 * p + 2] === 0;
      body.data[4 * p + 3] = black ? 255 : 0;
    }
    sprite.getContext("2d").putImageData(body, 0, 0);
    return sprite;
  }

  function helpTable(rows) {
    var table = document.createElement("table");
    rows.forEach(function (row) {
      var line = document.createElement("tr");
      row.forEach(function (content, column) {
        var cell = document.createElement("td");
        if (typeof content === "string") {
          cell.textContent = content;
          if (column === 0) {
            cell.style.fontWeight = "bold";
          }
        } else {
          cell.appendChild(content);
        }
        line.appendChild(cell);
      });
      table.appendChild(line);
    });
    return table;
  }

  function showHowToPlay() {
    infoOpen = true;
    var help = TABLES.howToPlay;
    var content = document.createElement("div");
    content.id = "how-to-play";
    function heading(text) {
      var title = document.createElement("h3");
      title.textContent = text;
      content.appendChild(title);
    }
    help.sections.forEach(function (section) {
      heading(section.title);
      section.text.split("\n\n").forEach(function (text) {
        var paragraph = document.createElement("p");
        paragraph.textContent = text;
        content.appendChild(paragraph);
      });
      if (section.pictures.length > 0) {
        content.appendChild(helpTable(section.pictures.map(function (picture) {
          return [spriteCanvas(picture), picture.caption];
        })));
      }
    });
    heading(help.keysTitle);
    content.appendChild(helpTable(help.keys.map(function (key) { return [key.keys, key.action]; })));
    heading(help.buttonsTitle);
    content.appendChild(helpTable(help.buttons.map(function (button) { return [button.button, button.action]; })));
    informationBox(help.caption, content, [[TEXTS.ok, closeInformation]]);
  }
