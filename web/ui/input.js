// The pen, the keys and the page being left.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the pen and the keys
  function clientPoint(event) {
    var box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) / scale), Math.floor((event.clientY - box.top) / scale)];
  }

  function listen() {
    canvas.addEventListener("pointerdown", function (event) {
      if (event.button !== 0 || !playing) {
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
      if ((event.buttons & 1) !== 0 && playing) {
        var at = clientPoint(event);
        _skPenMove(at[0], at[1]);
      }
    });
    canvas.addEventListener("pointerup", function (event) {
      if (event.button !== 0 || !playing) {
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
      } else if (openMenu === null) {
        pressKey(event);
      }
    });
    // The player has left the page: a game in play is paused and kept, as
    // the window pauses when it loses the focus or is minimised. A page
    // being closed or put away by the browser is kept the same way.
    document.addEventListener("visibilitychange", function () {
      _skAway(document.hidden ? 1 : 0);
      pump();
    });
    window.addEventListener("pagehide", function () {
      _skAway(1);
    });
    window.addEventListener("blur", function () {
      _skAway(1);
      pump();
    });
    window.addEventListener("focus", function () {
      _skAway(document.hidden ? 1 : 0);
    });
    document.addEventListener("fullscreenchange", function () {
      syncFullScreen();
      layout();
    });
    window.addEventListener("resize", function () {
      layout();
    });
  }

  // The game's keys: a command's shortcut, else a play key (a panel slot,
  // an arrow). Esc leaves full screen.
  function pressKey(event) {
    var key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    if (key === "Escape" && !event.ctrlKey && !event.altKey && document.fullscreenElement) {
      event.preventDefault();
      setFullScreen(false);
      return;
    }
    for (var i = 0; i < TABLES.shortcuts.length; ++i) {
      var shortcut = TABLES.shortcuts[i];
      if (shortcut.key === key && shortcut.ctrl === (event.ctrlKey || event.metaKey) && shortcut.alt === event.altKey) {
        event.preventDefault();
        choose(shortcut.command);
        return;
      }
    }
    if (event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    var index = TABLES.playKeys.indexOf(key);
    if (index >= 0) {
      event.preventDefault();
      _skPlayKey(index);
      pump();
    }
  }
