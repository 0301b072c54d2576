// The picture on the canvas and the clock that pumps the module.
// One part of the page's script: web/CMakeLists.txt joins the parts of
// web/ui/, in the order it lists them, into the one closure of skurrowPage.

  // ---- the picture
  function present(pointer, width, height) {
    // A client of a new shape (a turned phone) brings its own size.
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4).slice();
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
    showFilled();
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
    if (!playing) {
      return;
    }
    var wait = _skPump();
    if (wait >= 0) {
      timer = setTimeout(pump, wait);
    }
  }
