// The page keeps the player's game in its storage as skurrow.sav, as the
// desktop keeps it on disk: whenever the page is hidden, left or put away
// (the game paused), and when Exit ends a game (back to the title screen,
// nothing asked). A page loaded later offers the game on its title screen
// and Resume Game brings it back as it was, so that it plays on tick for
// tick as if the page had never gone; a save that cannot be used is set
// aside whole and the title screen comes up without the offer.
//
// The page's clock is faked (performance.now, which the module reads for
// its ticks), so that two pages given the same seed and the same input at
// the same moments play the same game, and seconds of play take no time.
import { launch, serve, runCases, WEB_DIR } from "./harness.mjs";

const SAVE_KEY = "skurrow:/player/skurrow.sav";
const QUERY = "seed=3";
const TICK_MS = 120;
const BAR = 26;
// The title screen's prompt line: its text and the shadow a row below.
const PROMPT_ROWS = 17;
// Bombs dropped where the seed's rats walk, so that the game being kept has
// a score as well as a level: [tick, x, y] in the world under the menu bar.
const BOMBS = [[12, 190, 530], [20, 450, 350], [28, 30, 290], [40, 170, 150]];

function check(condition, text) {
  if (!condition) throw new Error(text);
}

// Runs in the page before its scripts. advanceClock moves the time on,
// pumping the module at each moment it said something falls due, as the
// page's own timeouts would.
function fakeClock() {
  let now = 0;
  performance.now = () => now;
  window.advanceClock = (ms) => {
    const end = now + ms;
    for (;;) {
      const wait = _skPump();
      if (now >= end) break;
      now = wait < 0 ? end : Math.min(end, now + Math.max(wait, 1));
    }
  };
}

// Waits for the page to be ready and listens to what the module tells it,
// for the score (which the page shows only on the canvas).
async function whenReady(page) {
  await page.waitForFunction(() => document.body.dataset.done !== undefined, { timeout: 60000 });
  const done = await page.evaluate(() => document.body.dataset.done);
  check(done === "ready", `the page ended as "${done}"`);
  await page.evaluate(() => {
    const sync = skurrowPage.sync;
    skurrowPage.sync = (...state) => {
      window.score = state[4];
      sync(...state);
    };
  });
  check(page.errors.length === 0, `the page threw: ${page.errors.join("; ")}`);
}

async function openClocked(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(String(error)));
  await page.setViewport({ width: 700, height: 700 });
  await page.evaluateOnNewDocument(fakeClock);
  await page.goto(url + "?" + QUERY, { waitUntil: "load" });
  await whenReady(page);
  return page;
}

// The same page loaded again: its storage stays, its game goes.
async function reload(page) {
  await page.reload({ waitUntil: "load" });
  await whenReady(page);
}

const advance = (page, ms) => page.evaluate((time) => window.advanceClock(time), ms);

async function press(page, keys) {
  const parts = keys.split("+");
  const key = parts.pop();
  for (const modifier of parts) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
}

// Presses the keys and checks that the command ran.
async function command(page, keys, number) {
  await page.evaluate(() => { delete document.body.dataset.lastCommand; });
  await press(page, keys);
  const ran = await page.evaluate(() => document.body.dataset.lastCommand);
  check(ran === String(number), `${keys} ran command ${ran}, not ${number}`);
}

async function clickClient(page, x, y) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const rect = canvas.getBoundingClientRect();
    return { left: rect.left, top: rect.top, scale: rect.width / canvas.width };
  });
  await page.mouse.click(box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale);
}

// Grass started by its key and played for a few seconds, bombs and all.
async function playGrass(page) {
  await command(page, "Control+Digit1", 210);
  check(await page.evaluate(() => document.body.dataset.idle) === "0", "Ctrl+1 started no game");
  let tick = 0;
  for (const [at, x, y] of BOMBS) {
    await advance(page, (at - tick) * TICK_MS);
    tick = at;
    await press(page, "Digit1");
    await clickClient(page, x, y + BAR);
  }
  await advance(page, 50 * TICK_MS);
}

const LEAVE = {
  hidden: () => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  },
  left: () => window.dispatchEvent(new Event("blur")),
  "put away": () => window.dispatchEvent(new Event("pagehide")),
};

async function comeBack(page) {
  await page.evaluate(() => {
    delete document.hidden;
    document.dispatchEvent(new Event("visibilitychange"));
    window.dispatchEvent(new Event("focus"));
  });
}

// What the player sees of the game: its level and score, whether it runs,
// the menus' state and a fingerprint of each row of the canvas.
async function look(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const rows = [];
    const rowBytes = canvas.width * 4;
    for (let y = 0; y < canvas.height; ++y) {
      let hash = 0x811c9dc5;
      for (let i = y * rowBytes; i < (y + 1) * rowBytes; ++i) hash = Math.imul(hash ^ pixels[i], 16777619) >>> 0;
      rows.push(hash);
    }
    const item = (number) => document.querySelector(`.item[data-command="${number}"]`).classList;
    return {
      level: _skLevel(), score: window.score, idle: document.body.dataset.idle,
      halted: document.body.dataset.halted, paused: item(301).contains("checked"),
      resumable: !item(214).contains("disabled"), dialog: document.querySelector("#overlay.shown .dialog")?.textContent ?? null,
      rows,
    };
  });
}

function rowsDiffering(a, b) {
  const rows = [];
  for (let y = 0; y < a.rows.length; ++y) if (a.rows[y] !== b.rows[y]) rows.push(y);
  return rows;
}

// A title screen that offers a game: the prompt's line, and only it, reads
// differently from the title screen without one.
function checkOffer(title, what) {
  check(title.idle === "1", `${what}: no title screen`);
  check(title.resumable, `${what}: Resume Game is not enabled`);
  const rows = rowsDiffering(title, freshTitle);
  check(rows.length > 0, `${what}: the title screen shows no offer`);
  check(rows[rows.length - 1] - rows[0] < PROMPT_ROWS,
        `${what}: the title screen differs in rows ${rows[0]} to ${rows[rows.length - 1]}, more than one line`);
}

async function stored(page, key) {
  const text = await page.evaluate((k) => window.localStorage.getItem(k), key);
  return text === null ? null : Buffer.from(text, "base64");
}

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();

// The fixtures: the title screen with nothing to offer, and the bytes of a
// real saved game to spoil.
const fixture = await browser.createBrowserContext();
const fixturePage = await openClocked(fixture);
const freshTitle = await look(fixturePage);
check(!freshTitle.resumable, "Resume Game is enabled on a page that never kept a game");
await playGrass(fixturePage);
await fixturePage.evaluate(LEAVE.hidden);
const goodSave = await stored(fixturePage, SAVE_KEY);
await fixture.close();

const cases = [];
// Every way of leaving the page pauses the game and keeps it as it is then,
// not as it was when the level started; a game the player had paused
// already is kept too.
for (const how of Object.keys(LEAVE)) {
  cases.push({ name: `a page ${how} pauses the game and keeps it`, how });
}
cases.push({ name: "a page hidden while paused keeps the game", how: "hidden", pausedFirst: true });
cases.push({ name: "a page loaded again offers the game and resumes it tick for tick", reload: true });
cases.push({ name: "Exit keeps the game, goes back to the title screen and offers it", exit: true });
// Saves that cannot be used, each set aside whole under the name given.
const cutShort = goodSave.subarray(0, goodSave.length - 1);
const changed = Buffer.from(goodSave);
changed[changed.length - 1] ^= 0x55;
const damaged = [
  { name: "a save cut short", text: cutShort.toString("base64") },
  { name: "a save with a byte changed", text: changed.toString("base64") },
  { name: "a save of the file's mark and junk", text: Buffer.from("SKURSAV\x1a junk", "latin1").toString("base64") },
  { name: "a save that is not base64", text: "%% not base64 %%" },
  { name: "a second damaged save", text: cutShort.toString("base64"),
    before: { [SAVE_KEY + ".damaged"]: "earlier" }, aside: SAVE_KEY + ".damaged-2" },
];
for (const c of damaged) cases.push({ ...c, name: `${c.name} is set aside`, damaged: true });

try {
  await runCases(cases, async (c) => {
    const contexts = [];
    const open = async () => {
      const context = await browser.createBrowserContext();
      contexts.push(context);
      return openClocked(context);
    };
    try {
      if (c.how) {
        const page = await open();
        await command(page, "Control+Digit1", 210);
        const atStart = await stored(page, SAVE_KEY);
        check(atStart !== null, "nothing was kept when the level started");
        await advance(page, 25 * TICK_MS);
        if (c.pausedFirst) {
          await command(page, "KeyP", 301);
          await advance(page, 10 * TICK_MS);
        }
        await page.evaluate(LEAVE[c.how]);
        const state = await look(page);
        check(state.halted === "1" && state.paused, `the game is not paused (halted ${state.halted})`);
        const kept = await stored(page, SAVE_KEY);
        check(kept !== null && !kept.equals(atStart), "the game was not kept when the page was left");
      } else if (c.reload) {
        // The same game on two pages; one is loaded again in between.
        const again = await open();
        const never = await open();
        for (const page of [again, never]) {
          await playGrass(page);
          await page.evaluate(LEAVE.hidden);
        }
        const kept = await stored(again, SAVE_KEY);
        check(kept !== null && kept.equals(await stored(never, SAVE_KEY)), "the two pages did not play the same game");
        const before = await look(again);
        check(before.score > 0, "the bombs scored nothing: the score is not put to the test");

        await reload(again);
        checkOffer(await look(again), "loaded again");
        await command(again, "Control+KeyR", 214);
        const resumed = await look(again);
        const shown = await look(never);
        check(resumed.idle === "0" && resumed.halted === "1" && resumed.paused, "the game did not come back paused");
        check(resumed.level === before.level && resumed.score === before.score,
              `level ${resumed.level} score ${resumed.score} came back for level ${before.level} score ${before.score}`);
        check(rowsDiffering(resumed, shown).length === 0, "the game came back looking otherwise than it was left");
        check(!resumed.resumable, "Resume Game is still offered with the game back in play");

        await comeBack(never);
        for (const page of [again, never]) {
          await command(page, "KeyP", 301);
          await advance(page, 60 * TICK_MS);
        }
        const a = await look(again);
        const b = await look(never);
        check(a.halted === "0", "the resumed game does not run after P");
        check(a.level === b.level && a.score === b.score,
              `after 60 ticks: level ${a.level} score ${a.score}, never reloaded: level ${b.level} score ${b.score}`);
        const rows = rowsDiffering(a, b);
        check(rows.length === 0, `after 60 ticks the pictures differ from row ${rows[0]}`);
        for (const page of [again, never]) await page.evaluate(LEAVE.hidden);
        check((await stored(again, SAVE_KEY)).equals(await stored(never, SAVE_KEY)),
              "after 60 ticks the resumed game is kept otherwise than the one never reloaded");
      } else if (c.exit) {
        const page = await open();
        await playGrass(page);
        const before = await look(page);
        await command(page, "Control+KeyQ", 221);
        const title = await look(page);
        check(title.dialog === null, `Exit asked "${title.dialog}"`);
        checkOffer(title, "after Exit");
        check(await stored(page, SAVE_KEY) !== null, "Exit kept nothing");

        // The same offer on a page loaded later; Resume Game brings the
        // game back as Exit left it.
        await reload(page);
        const loaded = await look(page);
        check(rowsDiffering(loaded, title).length === 0, "the page loaded again offers otherwise than Exit did");
        await command(page, "Control+KeyR", 214);
        const resumed = await look(page);
        check(resumed.idle === "0", "Resume Game did not bring the game back");
        check(resumed.level === before.level && resumed.score === before.score && resumed.halted === before.halted,
              `level ${resumed.level} score ${resumed.score} halted ${resumed.halted} came back for ` +
              `level ${before.level} score ${before.score} halted ${before.halted}`);
      } else {
        const aside = c.aside || SAVE_KEY + ".damaged";
        const page = await open();
        await page.evaluate((items) => {
          for (const [key, value] of Object.entries(items)) window.localStorage.setItem(key, value);
        }, { ...c.before, [SAVE_KEY]: c.text });
        await reload(page);
        const title = await look(page);
        const name = aside.slice("skurrow:".length);
        check(title.dialog !== null && title.dialog.includes(name), `the notice reads "${title.dialog}", naming no ${name}`);
        check(await page.evaluate((k) => window.localStorage.getItem(k), aside) === c.text,
              `${aside} does not hold the damaged save whole`);
        check(await stored(page, SAVE_KEY) === null, "the damaged save is still in its place");
        for (const [key, value] of Object.entries(c.before || {})) {
          check(await page.evaluate((k) => window.localStorage.getItem(k), key) === value, `${key} was overwritten`);
        }
        check(title.idle === "1" && !title.resumable, "a damaged save is offered");
        check(rowsDiffering(title, freshTitle).length === 0, "the title screen is not the one without an offer");
      }
    } finally {
      for (const context of contexts) await context.close();
    }
  });
} finally {
  await close();
  server.close();
}
