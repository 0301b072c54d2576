// The player's files in the browser's storage hold the desktop's bytes: a
// high-score table the page saves is the desktop's skurrow.dat byte for
// byte, a table the desktop saved shows on the page's title screen as on the
// desktop's, the sound switch survives a reload, and storage holding
// something that is no file leaves the page working on the default table.
import { launch, serve, openPage, canvasAgainstPng, nativeRun, pageParameters, runCases, scriptText, WEB_DIR } from "./harness.mjs";

const SCORES_KEY = "skurrow:/player/skurrow.dat";
const OPTIONS_KEY = "skurrow:/player/skurrow.opt";
const MENU_BAR_ROWS = 26;
// A game that clears a level, then is lost with 880 points: first place on
// the board, over the default table's 100.
const LOST = { set: 0, seed: 3, ticks: 6000, script: scriptText("clear_grass.txt") };

const native = nativeRun({ ...LOST, frame: true });
// A table of ten empty entries: any game's score takes first place in it.
const EMPTY_TABLE = Buffer.alloc(520);
// A replay of a game aborted and named at once: its entry takes a place.
const REPLAY = "# skurrow replay 1\n# seed 3\n# tick-ms 120\n# client 240 294 26\n" +
  "1 start grass\n20 abort\n20 answer yes\n20 name Ann\n20 end\n";
const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();

async function storedBytes(page, key) {
  const text = await page.evaluate((k) => window.localStorage.getItem(k), key);
  return text === null ? null : Buffer.from(text, "base64");
}

// A play page of a fresh context whose storage holds `items`.
async function pageWithStorage(items) {
  const context = await browser.createBrowserContext();
  const page = await openPage(browser, url, "seed=1", { width: 700, height: 700 }, context);
  await page.evaluate((entries) => {
    for (const [key, value] of Object.entries(entries)) window.localStorage.setItem(key, value);
  }, items);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.done !== undefined, { timeout: 60000 });
  return page;
}

try {
  await runCases([
    { name: "the page saves the desktop's skurrow.dat" },
    { name: "the desktop's skurrow.dat shows on the page's title screen" },
    { name: "the sound switch survives a reload" },
    { name: "storage that is no file leaves the default table" },
    { name: "a replay in a link prints its entry and leaves the table as the desktop does" },
  ], async (c) => {
    if (c.name.startsWith("the page saves")) {
      if (native.scores === null) throw new Error("the native run saved no table");
      const page = await openPage(browser, url, new URLSearchParams(pageParameters(LOST)).toString());
      const saved = await storedBytes(page, SCORES_KEY);
      await page.browserContext().close();
      if (saved === null) throw new Error("the page saved no table");
      if (Buffer.compare(saved, native.scores) !== 0) {
        throw new Error(`the page saved ${saved.length} bytes unlike the desktop's ${native.scores.length}`);
      }
    } else if (c.name.startsWith("the desktop's")) {
      const page = await pageWithStorage({ [SCORES_KEY]: native.scores.toString("base64") });
      const result = await canvasAgainstPng(page, native.frame, MENU_BAR_ROWS);
      await page.browserContext().close();
      if (result.size || result.differ !== 0) {
        throw new Error(result.size || `${result.differ} pixels differ, the first at ${result.first}`);
      }
    } else if (c.name.startsWith("the sound switch")) {
      const page = await pageWithStorage({});
      const checked = () => page.evaluate(() =>
        document.querySelector('.item[data-command="300"]').classList.contains("checked"));
      if (!(await checked())) throw new Error("the sound starts off without an options file");
      await page.click("#menubar .menu:nth-child(2) .title");
      await page.click('.item[data-command="300"]');
      const options = await storedBytes(page, OPTIONS_KEY);
      if (options === null || options.length !== 28 || options.readInt32LE(0) !== 0) {
        throw new Error(`the options saved are ${options === null ? "missing" : options.toString("hex")}`);
      }
      await page.reload({ waitUntil: "load" });
      await page.waitForFunction(() => document.body.dataset.done === "ready", { timeout: 60000 });
      const after = await checked();
      await page.browserContext().close();
      if (after) throw new Error("the sound is on again after a reload");
    } else if (c.name.startsWith("a replay")) {
      const desktop = nativeRun({ replay: true, script: REPLAY, scores: EMPTY_TABLE });
      const entry = desktop.census.split("\n").find((line) => line.startsWith("entry "));
      if (desktop.code !== 0 || !/^entry place=\d+ score=\d+ level=0 name=Ann$/.test(entry || "")) {
        throw new Error(`the desktop ended ${desktop.code} with ${JSON.stringify(entry)}`);
      }
      if (desktop.scores === null || Buffer.compare(desktop.scores, EMPTY_TABLE) !== 0) {
        throw new Error("the desktop's replay wrote its table");
      }
      const player = await pageWithStorage({ [SCORES_KEY]: EMPTY_TABLE.toString("base64") });
      const linked = await player.browserContext().newPage();
      await linked.goto(url + "?" + new URLSearchParams({ ticks: 0, script: REPLAY }).toString(), { waitUntil: "load" });
      await linked.waitForFunction(() => document.body.dataset.done !== undefined, { timeout: 60000 });
      const census = await linked.evaluate(() => document.getElementById("census").textContent);
      const stored = await storedBytes(linked, SCORES_KEY);
      await player.browserContext().close();
      if (!census.split("\n").includes(entry)) throw new Error(`the page printed no entry: ${census.slice(-200)}`);
      if (stored === null || Buffer.compare(stored, EMPTY_TABLE) !== 0) {
        throw new Error("the page's replay wrote the player's table");
      }
    } else {
      const page = await pageWithStorage({ [SCORES_KEY]: "%% not base64 %%", [OPTIONS_KEY]: "" });
      const state = await page.evaluate(() => document.body.dataset.done);
      await page.browserContext().close();
      if (state !== "ready") throw new Error(`the page ended as "${state}"`);
    }
  });
} finally {
  await close();
  server.close();
}
