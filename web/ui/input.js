// The pen, the keys and the page being left.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the pen and the keys
  function clientPoint(event) {
    // The canvas's box is the picture as shown, filled or at a whole scale.
    var box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
            Math.floor((event.clientY - box.top) * canvas.height / box.height)];
  }

  // A finger is not a pen: it wobbles a few pixels while it taps. A move
  // that stays within this many CSS pixels of where a touch came down is
  // not passed on, and the touch lifts where it came down, so that it is a
  // tap; past it the move is a drag from then on and the maze scrolls.
  var TOUCH_SLOP = 10;
  var press = null;  // the press in play: { id, x, y, at, dragging }

  function withinSlop(event) {
    return Math.hypot(event.clientX - press.x, event.clientY - press.y) <= TOUCH_SLOP;
  }

  function listen() {
    canvas.addEventListener("pointerdown", function (event) {
      // One pen: a second finger on the glass is not a second press.
      if (event.button !== 0 || !playing || !event.isPrimary || press !== null) {
        return;
      }
      setOpenMenu(null);
      wakeAudio();
      canvas.setPointerCapture(event.pointerId);
      var at = clientPoint(event);
      press = { id: event.pointerId, x: event.clientX, y: event.clientY, at: at,
                dragging: event.pointerType === "mouse" };
      _skPenDown(at[0], at[1]);
      pump();
    });
    canvas.addEventListener("pointermove", function (event) {
      if (press === null || event.pointerId !== press.id || !playing) {
        return;
      }
      if (!press.dragging && withinSlop(event)) {
        return;
      }
      press.dragging = true;
      var at = clientPoint(event);
      _skPenMove(at[0], at[1]);
    });
    function lift(event) {
      if (press === null || event.pointerId !== press.id) {
        return;
      }
      var at = press.dragging ? clientPoint(event) : press.at;
      press = null;
      if (playing) {
        _skPenUp(at[0], at[1]);
        pump();
      }
    }
    canvas.addEventListener("pointerup", lift);
    // The browser took the touch back (a gesture of its own): the press ends
    // as a lift there would end it.
    canvas.addEventListener("pointercancel", lift);
    // No menu of the browser's on the game, and no page scroll, zoom or
    // pull-to-refresh: the game's own touches are all there are.
    document.addEventListener("contextmenu", function (event) {
      event.preventDefault();
    });
    document.addEventListener("touchmove", function (event) {
      if (!event.target.closest || !event.target.closest(".dialog .body, .items")) {
        event.preventDefault();
      }
    }, { passive: false });
    // A phone lets a page start its sound only when a touch ends, not when
    // it begins: the sound is woken again then.
    document.addEventListener("pointerup", function () {
      wakeAudio();
    });
    document.addEventListener("touchend", function () {
      wakeAudio();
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
        // Esc answers No, or closes a dialog that only informs.
        if (event.key === "Escape") {
          event.preventDefault();
          answerDialog("decline");
          return;
        }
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
      viewportChanged();
    });
    window.addEventListener("resize", viewportChanged);
    if (window.visualViewport) {
      window.visualViewport.addEventListener("resize", viewportChanged);
    }
    window.addEventListener("gamepadconnected", function () {
      watchPads();
    });
    watchPads();
  }

  // A dialog's answer from the pad or Esc: its first button (OK, Yes) or
  // its last (No; OK where it has only one).
  function answerDialog(answer) {
    var choices = overlay.querySelectorAll("button");
    if (choices.length === 0 || !answer) {
      return;
    }
    (answer === "accept" ? choices[0] : choices[choices.length - 1]).click();
  }

  // ---- the game pads, looked at on every animation frame while one is
  // plugged in, as the browser's standard layout numbers their buttons
  var PAD = TABLES.pad;
  var padFrame = null;

  function watchPads() {
    if (padFrame === null && navigator.getGamepads) {
      padFrame = requestAnimationFrame(lookAtPads);
    }
  }

  function lookAtPads() {
    padFrame = null;
    var pads = navigator.getGamepads() || [];
    var buttons = 0;
    var stickX = 0;
    var stickY = 0;
    var plugged = false;
    for (var i = 0; i < pads.length; ++i) {
      var pad = pads[i];
      if (!pad || pad.connected === false) {
        continue;
      }
      plugged = true;
      for (var b = 0; b < pad.buttons.length && b < 31; ++b) {
        if (pad.buttons[b].pressed) {
          buttons |= 1 << b;
        }
      }
      // The pad leaning furthest steers.
      var x = pad.axes.length > 1 ? pad.axes[0] : 0;
      var y = pad.axes.length > 1 ? pad.axes[1] : 0;
      if (x * x + y * y > stickX * stickX + stickY * stickY) {
        stickX = x;
        stickY = y;
      }
    }
    if (playing) {
      var clamp = function (value) { return Math.max(-1, Math.min(1, Number(value) || 0)); };
      var presses = _skPadPresses(buttons, Math.round(clamp(stickX) * PAD.stickFull),
                                  Math.round(clamp(stickY) * PAD.stickFull));
      for (var n = 0; n < PAD.buttons.length; ++n) {
        if ((presses & (1 << n)) !== 0) {
          padPressed(n);
        }
      }
    }
    if (plugged) {
      watchPads();
    }
  }

  function padPressed(index) {
    if (overlay.classList.contains("shown")) {
      answerDialog(PAD.buttons[index].answer);
      return;
    }
    setOpenMenu(null);
    var command = _skPadButton(index);
    if (command !== 0) {
      choose(command);
    }
    pump();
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
