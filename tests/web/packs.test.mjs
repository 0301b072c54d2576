// Level packs in a player's page: opened by File > Open Level Pack's file
// picker, by a drop and by the address (?levels=), the pack opened last
// still in play after a reload until the shipped mazes are chosen again; a
// damaged pack refused with its file, maze and line named as the desktop
// names them, the mazes in play kept; a pack game's score in the pack's own
// table (the desktop's skurrow-ID.dat, by the same name, also when
// exported), never in skurrow.dat. The headless runs of a pack are compared
// with the desktop's in parameters.test.mjs.
import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, serve, openPage, runCases, testPack, NATIVE_BIN, NATIVE_DATA, WEB_DIR } from "./harness.mjs";

const GRASS = 210;
const OPEN_PACK = 216;
const ABORT = 220;
const SHIPPED = "shipped";
const SCORES_KEY = "skurrow:/player/skurrow.dat";
// A table of ten empty entries: any game's score takes first place in it.
const EMPTY_TABLE = Buffer.alloc(520).toString("base64");
const REFUSED = "This level pack cannot be played; the mazes in play stay.\n";

function check(condition, text) {
  if (!condition) throw new Error(text);
}

// The packs as files, and what the desktop makes of them: the ID its table
// is named by, and the line refusing the damaged one after its file name.
const folder = mkdtempSync(join(tmpdir(), "skurrow-packs-"));
const PACK = join(folder, "rooms.pack");
const BROKEN = join(folder, "broken.pack");
writeFileSync(PACK, testPack());
writeFileSync(BROKEN, testPack({ broken: 2 }));
// Past the most a pack may hold, but whole mazes well inside it: read cut
// short, it would be refused for the wrong reason or not at all.
const LONG = join(folder, "long.pack");
writeFileSync(LONG, testPack() + ";" + "n".repeat(1100 * 1024) + "\n");
function desktopRun(pack) {
  const data = mkdtempSync(join(tmpdir(), "skurrow-native-"));
  for (const name of readdirSync(NATIVE_DATA)) {
    if (/^level(\d\.bmp|\.lvl)$/.test(name)) copyFileSync(join(NATIVE_DATA, name), join(data, name));
  }
  const run = spawnSync(NATIVE_BIN, ["--headless", "--data-dir", data, "--levels", pack, "--ticks", "1"],
                        { encoding: "utf8", env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
  const tables = readdirSync(data).filter((name) => /^skurrow-[0-9a-f]{16}\.dat$/.test(name));
  rmSync(data, { recursive: true, force: true });
  return { code: run.status, tables, refusal: run.stderr.split("\n").find((l) => l.startsWith("skurrow: ")) || "" };
}
const desktop = desktopRun(PACK);
check(desktop.code === 0 && desktop.tables.length === 1, `the desktop kept no pack table: ${desktop.tables}`);
const ID = desktop.tables[0].slice("skurrow-".length, -".dat".length);
const PACK_KEY = `skurrow:/player/skurrow-${ID}.dat`;
const broken = desktopRun(BROKEN);
check(broken.code === 2 && broken.refusal.startsWith(`skurrow: ${BROKEN}: maze 2, line `),
      `the desktop's refusal: ${broken.refusal}`);
const BROKEN_LINE = broken.refusal.slice(`skurrow: ${BROKEN}: `.length);
const long = desktopRun(LONG);
check(long.code === 2 && long.refusal.includes("longer than a pack can be"), `the desktop's refusal: ${long.refusal}`);
const LONG_LINE = long.refusal.slice(`skurrow: ${LONG}: `.length);

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();

async function choose(page, command) {
  await page.evaluate((n) => document.querySelector(`.item[data-command="${n}"]`).click(), command);
}

// Opens a pack file by File > Open Level Pack.
async function pick(page, path) {
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), choose(page, OPEN_PACK)]);
  await chooser.accept([path]);
}

// Drops a file on the page, as a file manager's drag does.
async function drop(page, name, text) {
  await page.evaluate((n, t) => {
    const data = new DataTransfer();
    data.items.add(new File([t], n));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  }, name, text);
}

const levels = (page) => page.evaluate(() => document.body.dataset.levels);
const shownNotice = (page) => page.$eval("#overlay.shown .dialog .body", (b) => b.textContent);

async function reload(page) {
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.done === "ready", { timeout: 60000 });
}

try {
  await runCases([
    { name: "the file picker opens a pack, which stays after a reload until the shipped mazes are chosen" },
    { name: "a damaged pack from the picker is refused, named, and the pack in play stays" },
    { name: "a pack too long from the picker is refused as the desktop refuses it" },
    { name: "the address's pack plays, and its game's score goes to the pack's table" },
    { name: "a damaged pack in the address is refused, named, and the shipped mazes play" },
    { name: "a pack dropped on the page opens on the title screen, and waits while a game is in play" },
  ], async (c) => {
    if (c.name.startsWith("the file picker")) {
      const page = await openPage(browser, url, "seed=3");
      check(await levels(page) === "", "a fresh page plays a pack");
      await pick(page, PACK);
      await page.waitForFunction((id) => document.body.dataset.levels === id, { timeout: 5000 }, ID);
      await reload(page);
      check(await levels(page) === ID, `after a reload the page plays "${await levels(page)}"`);
      await choose(page, SHIPPED);
      check(await levels(page) === "", "the shipped mazes were not taken");
      await reload(page);
      check(await levels(page) === "", "the pack came back after a reload");
      await page.browserContext().close();
    } else if (c.name.startsWith("a damaged pack from")) {
      const page = await openPage(browser, url, "seed=3");
      await pick(page, PACK);
      await page.waitForFunction((id) => document.body.dataset.levels === id, { timeout: 5000 }, ID);
      await pick(page, BROKEN);
      await page.waitForSelector("#overlay.shown .dialog", { timeout: 5000 });
      const text = await shownNotice(page);
      check(text === REFUSED + "broken.pack: " + BROKEN_LINE, `the page says "${text}"`);
      check(await levels(page) === ID, "the pack in play was dropped");
      await reload(page);
      check(await levels(page) === ID, "the refused pack was kept for the next visit");
      await page.browserContext().close();
    } else if (c.name.startsWith("a pack too long")) {
      const page = await openPage(browser, url, "seed=3");
      await pick(page, LONG);
      await page.waitForSelector("#overlay.shown .dialog", { timeout: 5000 });
      const text = await shownNotice(page);
      check(text === REFUSED + "long.pack: " + LONG_LINE, `the page says "${text}"`);
      check(await levels(page) === "", "the long pack was taken");
      await page.browserContext().close();
    } else if (c.name.startsWith("the address's pack")) {
      const context = await browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: folder } });
      const page = await openPage(browser, url, "seed=3", { width: 700, height: 700 }, context);
      await page.evaluate((entries) => {
        for (const [key, value] of Object.entries(entries)) window.localStorage.setItem(key, value);
      }, { [SCORES_KEY]: EMPTY_TABLE, [PACK_KEY]: EMPTY_TABLE });
      await page.goto(url + "?" + new URLSearchParams({ seed: 3, levels: testPack() }).toString(), { waitUntil: "load" });
      await page.waitForFunction(() => document.body.dataset.done === "ready", { timeout: 60000 });
      check(await levels(page) === ID, `the address's pack plays as "${await levels(page)}"`);
      await choose(page, GRASS);
      await page.waitForFunction(() => document.body.dataset.idle === "0", { timeout: 5000 });
      await choose(page, ABORT);
      await page.waitForSelector('#overlay.shown button[data-answer="Yes"]', { timeout: 5000 });
      await page.click('#overlay button[data-answer="Yes"]');
      await page.waitForSelector("#overlay.shown input", { timeout: 5000 });
      await page.type("#overlay input", "Pia");
      await page.click("#overlay button");
      await page.waitForFunction(() => document.body.dataset.idle === "1", { timeout: 5000 });
      const stored = await page.evaluate((keys) => keys.map((key) => window.localStorage.getItem(key)),
                                         [SCORES_KEY, PACK_KEY]);
      check(stored[0] === EMPTY_TABLE, "the pack game's score went to skurrow.dat");
      const table = Buffer.from(stored[1] || "", "base64");
      check(table.length === 520 && table.includes(Buffer.from("Pia", "utf16le")), "the pack's table holds no entry for Pia");
      // Exported, it keeps the pack's name, as the desktop keeps it.
      const exported = join(folder, `skurrow-${ID}.dat`);
      await choose(page, "export");
      await page.click('#overlay button[data-kind="0"]');
      for (let wait = 0; wait < 50 && !existsSync(exported); ++wait) await new Promise((r) => setTimeout(r, 100));
      await context.close();
      check(existsSync(exported) && Buffer.compare(readFileSync(exported), table) === 0,
            `no skurrow-${ID}.dat of the table's bytes was saved`);
    } else if (c.name.startsWith("a pack dropped")) {
      const page = await openPage(browser, url, "seed=3");
      await drop(page, "rooms.pack", testPack());
      await page.waitForFunction((id) => document.body.dataset.levels === id, { timeout: 5000 }, ID);
      await choose(page, GRASS);
      await page.waitForFunction(() => document.body.dataset.idle === "0", { timeout: 5000 });
      await drop(page, "three.pack", testPack({ count: 3 }));
      await page.waitForSelector("#overlay.shown .dialog", { timeout: 5000 });
      const text = await shownNotice(page);
      const state = await page.evaluate(() => [document.body.dataset.levels, document.body.dataset.idle]);
      await page.browserContext().close();
      check(text.includes("opens on the title screen"), `the page says "${text}"`);
      check(state[0] === ID && state[1] === "0", `the game in play became ${state}`);
    } else {
      const page = await openPage(browser, url, new URLSearchParams({ seed: 3, levels: testPack({ broken: 2 }) }).toString());
      await page.waitForSelector("#overlay.shown .dialog", { timeout: 5000 });
      const text = await shownNotice(page);
      const state = await page.evaluate(() => document.body.dataset.done);
      check(state === "ready", `the page ended as "${state}"`);
      check(text === REFUSED + "levels: " + BROKEN_LINE, `the page says "${text}"`);
      check(await levels(page) === "", "a refused pack is in play");
      await page.browserContext().close();
    }
  });
} finally {
  await close();
  server.close();
  rmSync(folder, { recursive: true, force: true });
}
