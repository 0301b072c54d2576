// The menu bar, built from the game's command table, and the commands.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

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
        row.dataset.command = item.number;
        var itemLabel = labelOf(item.text);
        row.appendChild(itemLabel.element);
        var keys = TABLES.shortcuts.filter(function (shortcut) { return shortcut.command === item.number; });
        if (keys.length > 0) {
          var shown = document.createElement("span");
          shown.className = "keys";
          shown.textContent = keys[0].text;
          row.appendChild(shown);
        }
        row.addEventListener("click", function (event) {
          event.stopPropagation();
          choose(item.number);
        });
        list.appendChild(row);
        items[item.number] = row;
        menu.entries.push({ command: item.number, key: itemLabel.key });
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
    return !commandStates[command] || commandStates[command].enabled;
  }

  function soundOn() {
    var sound = commandStates[TABLES.soundCommand];
    return sound !== undefined && sound.checked;
  }

  // The module says, after every step, which commands the menus offer and
  // which show a check mark; full screen is the page's own to say.
  function commandState(command, isEnabled, isChecked) {
    commandStates[command] = { enabled: isEnabled === 1, checked: isChecked === 1 };
    if (items[command]) {
      items[command].classList.toggle("disabled", isEnabled !== 1);
      items[command].classList.toggle("checked", isChecked === 1);
    }
  }

  function syncFullScreen() {
    var fullScreen = document.fullscreenElement !== null && document.fullscreenElement !== undefined;
    TABLES.commands.forEach(function (command) {
      if (command.action === "fullScreen" && items[command.number]) {
        items[command.number].classList.toggle("checked", fullScreen);
      }
      if (command.action === "fillScreen" && items[command.number]) {
        items[command.number].classList.toggle("checked", fillScreen);
      }
    });
    return fullScreen;
  }

  // The fill of a small full screen, on unless the player turned it off.
  function setFill(on) {
    fillScreen = on;
    try {
      window.localStorage.setItem(FILL_KEY, on ? "1" : "0");
    } catch (error) {
      // Storage refused: the choice holds until the page is left.
    }
    syncFullScreen();
    layout();
  }

  function choose(command) {
    setOpenMenu(null);
    if (!enabled(command) || shownQuestion !== QUESTION.NONE || infoOpen || !playing) {
      return;
    }
    if (typeof command === "string") {
      pageCommand(command);
      return;
    }
    var taken = _skCommand(command);
    if (taken < 0) {
      return;
    }
    // Which command ran last, for the page's tests.
    document.body.dataset.lastCommand = command;
    var action = ACTIONS[taken];
    if (action === "about" || action === "instructions") {
      var info = action === "about" ? TEXTS.about : TEXTS.instructions;
      infoOpen = true;
      showDialog(info.caption, info.text, [[TEXTS.ok, function () {
        infoOpen = false;
        _skInformationClosed();
        pump();
      }]]);
      return;
    }
    if (action === "highScores") {
      showHighScores();
      return;
    }
    if (action === "openPack") {
      pickPack();
      return;
    }
    if (action === "howToPlay") {
      showHowToPlay();
      return;
    }
    if (action === "fillScreen") {
      setFill(!fillScreen);
    } else if (action === "zoomIn" || action === "zoomOut" || action === "actualSize") {
      var fitting = fittingScale();
      chosenScale = action === "actualSize" ? 1 : Math.max(1, Math.min(fitting, deviceScale + (action === "zoomIn" ? 1 : -1)));
      if (document.fullscreenElement) {
        document.exitFullscreen();
      }
      layout();
    } else if (action === "fullScreen") {
      setFullScreen(!document.fullscreenElement);
    }
    wakeAudio();
    pump();
  }

  function setFullScreen(on) {
    var done = on ? document.documentElement.requestFullscreen() : document.exitFullscreen();
    if (done && done.catch) {
      done.catch(function () {
        // Refused (no user gesture, or not allowed here): the page stays as it is.
      });
    }
  }
