// The page's picture at a chosen tick is the desktop's --dump-frame, pixel
// for pixel, text included: the play field with its score and panel, the
// device screen, a level end's box and the title screen with the high-score
// board a lost game leaves.
import { launch, serve, openPage, nativeRun, pageParameters, runCases, scriptText, WEB_DIR } from "./harness.mjs";

const cases = [
  { name: "largest client at tick 200", set: 0, seed: 1, ticks: 200 },
  { name: "device screen at tick 300", set: 2, seed: 4, ticks: 300, screen: "240x320" },
  { name: "bombs going off", set: 0, seed: 3, ticks: 60, script: scriptText("bomb_blast.txt") },
  { name: "title screen after a lost game", set: 3, seed: 2, ticks: 4000 },
];

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();
try {
  await runCases(cases, async (c) => {
    const native = nativeRun({ ...c, frame: true });
    if (native.code !== 0) {
      throw new Error(`the native run failed (exit ${native.code})`);
    }
    const page = await openPage(browser, url, new URLSearchParams(pageParameters({ ...c, frame: true })).toString());
    // Both pictures are compared inside the page, each read back at its own
    // size: the canvas's own pixels (not its scaled look) and the PNG drawn
    // unscaled on a canvas of its own.
    const result = await page.evaluate(async (png) => {
      const canvas = document.getElementById("canvas");
      const mine = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const image = new Image();
      image.src = "data:image/png;base64," + png;
      await image.decode();
      const other = document.createElement("canvas");
      other.width = image.width;
      other.height = image.height;
      const otherContext = other.getContext("2d");
      otherContext.drawImage(image, 0, 0);
      const theirs = otherContext.getImageData(0, 0, image.width, image.height).data;
      if (canvas.width !== image.width || canvas.height !== image.height) {
        return { size: `${canvas.width}x${canvas.height} against ${image.width}x${image.height}` };
      }
      let differ = 0;
      let first = null;
      for (let i = 0; i < mine.length; i += 4) {
        if (mine[i] !== theirs[i] || mine[i + 1] !== theirs[i + 1] || mine[i + 2] !== theirs[i + 2]) {
          if (first === null) first = [(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width)];
          ++differ;
        }
      }
      // Text must be there to be compared: white pixels on the picture.
      let white = 0;
      for (let i = 0; i < theirs.length; i += 4) {
        if (theirs[i] === 255 && theirs[i + 1] === 255 && theirs[i + 2] === 255) ++white;
      }
      return { differ, first, white };
    }, native.frame.toString("base64"));
    await page.close();
    if (result.size) {
      throw new Error(`the picture is ${result.size}`);
    }
    if (result.differ !== 0) {
      throw new Error(`${result.differ} pixels differ, the first at ${result.first}`);
    }
    if (result.white === 0) {
      throw new Error("the native picture has no white pixel: nothing of its text was compared");
    }
  });
} finally {
  await close();
  server.close();
}
