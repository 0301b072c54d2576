// The page's picture at a chosen tick is the desktop's --dump-frame, pixel
// for pixel, text included: the play field with its score and panel, the
// device screen, a level end's box and the title screen with the high-score
// board a lost game leaves.
import { launch, serve, openPage, canvasAgainstPng, nativeRun, pageParameters, runCases, scriptText, WEB_DIR } from "./harness.mjs";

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
    const result = await canvasAgainstPng(page, native.frame);
    await page.browserContext().close();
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
