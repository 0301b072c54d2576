// The player's files out and in: Export saves the high-score table, the
// options and the saved game as the very bytes the page keeps (the
// desktop's files), Import of those files into another browser gives the
// same bytes and the game sees them, and an import with any damaged file
// says so in one line and changes nothing.
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, serve, openPage, runCases, WEB_DIR } from "./harness.mjs";

const GRASS = 210;
const RESUME = 214;
const EXIT = 221;
const SOUND = 300;
const KEYS = { dat: "skurrow:/player/skurrow.dat", opt: "skurrow:/player/skurrow.opt", sav: "skurrow:/player/skurrow.sav" };

function check(condition, text) {
  if (!condition) throw new Error(text);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const folder = mkdtempSync(join(tmpdir(), "skurrow-files-"));

async function stored(page) {
  const items = await page.evaluate((keys) => Object.fromEntries(Object.entries(keys).map(
    ([name, key]) => [name, window.localStorage.getItem(key)])), KEYS);
  return Object.fromEntries(Object.entries(items).map(([name, text]) => [name, text === null ? null : Buffer.from(text, "base64")]));
}

async function choose(page, command) {
  await page.evaluate((n) => document.querySelector(`.item[data-command="${n}"]`).click(), command);
}

// Import of these files through the page's own file chooser; the line the
// page then shows.
async function importFiles(page, paths) {
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), choose(page, "import")]);
  await chooser.accept(paths);
  await page.waitForFunction(() => document.body.dataset.imported !== undefined, { timeout: 5000 });
  const line = await page.$eval("#overlay .dialog .body", (b) => b.textContent);
  await page.click("#overlay .dialog button");
  await page.evaluate(() => delete document.body.dataset.imported);
  return line;
}

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();
try {
  // A player's page with all three files: the sound switched off and a game
  // of Grass left by File, Exit (kept, and offered on the title screen).
  const player = await openPage(browser, url, "seed=3", { width: 700, height: 700 },
                                await browser.createBrowserContext({
                                  downloadBehavior: { policy: "allow", downloadPath: folder } }));
  await choose(player, SOUND);
  await choose(player, GRASS);
  await player.waitForFunction(() => document.body.dataset.idle === "0", { timeout: 5000 });
  await pause(1500);
  await choose(player, EXIT);
  await player.waitForFunction(() => document.body.dataset.idle === "1", { timeout: 5000 });
  const kept = await stored(player);
  check(kept.dat && kept.opt && kept.sav, `the player's page lacks a file: ${Object.keys(kept).filter((k) => !kept[k])}`);
  const exported = {};

  await runCases([
    { name: "export gives the bytes the page keeps, under the desktop's names" },
    { name: "import into another browser gives the same bytes, and the game sees them" },
    { name: "import is only offered on the title screen" },
  ], async (c) => {
    if (c.name.startsWith("export")) {
      await choose(player, "export");
      await player.waitForSelector("#overlay.shown .files button");
      for (const [kind, name] of [[0, "dat"], [1, "opt"], [2, "sav"]]) {
        await player.click(`#overlay .files button[data-kind="${kind}"]`);
        const path = join(folder, `skurrow.${name}`);
        for (let wait = 0; wait < 50 && !existsSync(path); ++wait) await pause(100);
        check(existsSync(path), `no skurrow.${name} was saved`);
        exported[name] = path;
        const bytes = readFileSync(path);
        check(Buffer.compare(bytes, kept[name]) === 0, `skurrow.${name} is ${bytes.length} bytes unlike the page's`);
      }
    } else if (c.name.startsWith("import into")) {
      check(Object.keys(exported).length === 3, "nothing was exported to import");
      const other = await openPage(browser, url, "seed=5");
      try {
        const line = await importFiles(other, Object.values(exported));
        check(line.startsWith("Imported"), `the import said "${line}"`);
        const now = await stored(other);
        for (const name of Object.keys(KEYS)) {
          check(now[name] && Buffer.compare(now[name], kept[name]) === 0, `skurrow.${name} differs after the import`);
        }
        const menus = await other.evaluate((sound, resume) => ({
          sound: document.querySelector(`.item[data-command="${sound}"]`).classList.contains("checked"),
          resume: !document.querySelector(`.item[data-command="${resume}"]`).classList.contains("disabled"),
        }), SOUND, RESUME);
        check(!menus.sound, "the imported options left the sound on");
        check(menus.resume, "the imported game is not offered");
      } finally {
        await other.browserContext().close();
      }
    } else {
      const other = await openPage(browser, url, "seed=5");
      try {
        await choose(other, GRASS);
        await other.waitForFunction(() => document.body.dataset.idle === "0", { timeout: 5000 });
        check(await other.$eval('.item[data-command="import"]', (i) => i.classList.contains("disabled")),
              "Import is offered with a game in play");
      } finally {
        await other.browserContext().close();
      }
    }
  });

  // Each damaged file beside a good one: one line, and not a byte changes.
  const good = readFileSync(exported.dat);
  const table = Buffer.from(good);
  table.writeInt32LE(9999, 48);  // a better first entry: a good table unlike the page's
  writeFileSync(join(folder, "better.dat"), table);
  const save = readFileSync(exported.sav);
  const flipped = Buffer.from(save);
  flipped[Math.floor(flipped.length / 2)] ^= 0x10;
  const outOfOrder = Buffer.from(good);
  outOfOrder.writeInt32LE(1, 48);
  await runCases([
    { name: "a saved game with a flipped bit", file: "flipped.sav", bytes: flipped, says: "is no saved game" },
    { name: "half a saved game", file: "half.sav", bytes: save.subarray(0, save.length >> 1), says: "is no saved game" },
    { name: "a table cut short", file: "short.dat", bytes: good.subarray(0, 500), says: "500 bytes" },
    { name: "a table out of order", file: "order.dat", bytes: outOfOrder, says: "out of order" },
    { name: "options of three bytes", file: "three.opt", bytes: Buffer.from([1, 0, 0]), says: "3 bytes" },
    { name: "a picture", file: "picture.png", bytes: Buffer.alloc(100, 7), says: "is not a high-score table" },
    // Good, but named as a level pack's table is: never the shipped mazes'.
    { name: "a pack's table", file: "skurrow-0123456789abcdef.dat", bytes: good,
      says: "is the table of level pack 0123456789abcdef" },
  ], async (c) => {
    const path = join(folder, c.file);
    writeFileSync(path, c.bytes);
    const before = await stored(player);
    const line = await importFiles(player, [join(folder, "better.dat"), path]);
    check(!line.includes("\n") && line.startsWith(c.file) && line.includes(c.says) && line.includes("nothing"),
          `the import said "${line}"`);
    const after = await stored(player);
    for (const name of Object.keys(KEYS)) {
      check(Buffer.compare(after[name], before[name]) === 0, `skurrow.${name} changed`);
    }
  });
  await player.browserContext().close();
} finally {
  await close();
  server.close();
  rmSync(folder, { recursive: true, force: true });
}
