// Sound through Web Audio.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- sound: Web Audio from the same files as the desktop. A page may only
  // start its audio after the player has done something, so the sounds are
  // read at the first press or key with the sound on.
  function wakeAudio() {
    if (audio !== null && audio.state === "suspended") {
      // Made before the player's first gesture counted: started now.
      audio.resume().catch(function () {});
    }
    if (audio !== null || !soundOn()) {
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return;
    }
    audio = new Context();
    // Whether the sound runs, for the page's tests.
    document.body.dataset.audio = audio.state;
    audio.addEventListener("statechange", function () {
      document.body.dataset.audio = audio.state;
    });
    TABLES.sounds.forEach(function (name) {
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
