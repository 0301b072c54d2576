// A player's game on the real clock: the set's icon starts a game, the bomb
// chosen on the panel and a tap on the maze put a bomb down that the canvas
// shows and Web Audio sounds; the abort question, answered Yes, brings back
// the title screen. The menu and the question are worked by their access
// keys, as on the desktop.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launch, serve, openPage, WEB_DIR } from "./harness.mjs";

const CLIENT = 640;
const BAR = 26;
const SPRITE = 20;

// The object sheet from the page's own data file: sprites on row 0, their
// masks on row 20 (black where the sprite shows).
function objectSheet() {
  const bytes = readFileSync(join(WEB_DIR, "skurrow-data.bin"));
  const count = bytes.readUInt32LE(8);
  let at = 12;
  for (let i = 0; i < count; ++i) {
    const nameSize = bytes.readUInt32LE(at);
    const name = bytes.toString("latin1", at + 4, at + 4 + nameSize);
    at += 4 + nameSize;
    const size = bytes.readUInt32LE(at);
    at += 4;
    if (name === "sheet/OBJECTS") {
      return { width: bytes.readUInt32LE(at), height: bytes.readUInt32LE(at + 4), rgb: bytes.subarray(at + 8, at + size) };
    }
    at += size;
  }
  throw new Error("no object sheet in the data file");
}

// The best share of a bomb sprite's shown pixels found anywhere in the block
// (RGBA, `size` square), over every column a bomb's fuse can show.
function bombMatch(sheet, block, size) {
  let best = 0;
  for (let column = 1; column <= 6; ++column) {
    for (let y = 0; y + SPRITE <= size; ++y) {
      for (let x = 0; x + SPRITE <= size; ++x) {
        let shown = 0;
        let same = 0;
        for (let v = 0; v < SPRITE; ++v) {
          for (let u = 0; u < SPRITE; ++u) {
            const mask = ((SPRITE + v) * sheet.width + column * SPRITE + u) * 3;
            if (sheet.rgb[mask] !== 0 || sheet.rgb[mask + 1] !== 0 || sheet.rgb[mask + 2] !== 0) continue;
            ++shown;
            const sprite = (v * sheet.width + column * SPRITE + u) * 3;
            const pixel = ((y + v) * size + x + u) * 4;
            if (block[pixel] === sheet.rgb[sprite] && block[pixel + 1] === sheet.rgb[sprite + 1] &&
                block[pixel + 2] === sheet.rgb[sprite + 2]) ++same;
          }
        }
        best = Math.max(best, shown > 0 ? same / shown : 0);
      }
    }
  }
  return best;
}

async function canvasPixels(page, left, top, width, height) {
  return Uint8Array.from(await page.evaluate((l, t, w, h) => Array.from(
    document.getElementById("canvas").getContext("2d").getImageData(l, t, w, h).data), left, top, width, height));
}

// Clicks a client pixel of the canvas, wherever the page has put it.
async function clickClient(page, x, y) {
  const box = await page.evaluate(() => {
    const rect = document.getElementById("canvas").getBoundingClientRect();
    return { left: rect.left, top: rect.top, scale: rect.width / document.getElementById("canvas").width };
  });
  await page.mouse.click(box.left + (x + 0.5) * box.scale, box.top + (y + 0.5) * box.scale);
}

function check(condition, text) {
  if (!condition) throw new Error(text);
}

const sheet = objectSheet();
const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();
try {
  const page = await openPage(browser, url, "seed=3", { width: 700, height: 700 });
  check(await page.evaluate(() => document.getElementById("canvas").width) === CLIENT, "the client is not 640 wide");
  const title = await canvasPixels(page, 0, 0, CLIENT, CLIENT);
  // What the game asks to hear, and what Web Audio is given to play.
  await page.evaluate(() => {
    window.heard = [];
    window.started = [];
    const playSound = skurrowPage.playSound;
    skurrowPage.playSound = (name) => {
      const before = window.started.length;
      playSound(name);
      window.heard.push({ name, played: window.started.length === before + 1 });
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.started.push(this.buffer.duration);
      return start.apply(this, args);
    };
  });

  // The first set's icon on the title screen.
  await clickClient(page, CLIENT / 2 - 110 + 20, CLIENT - 50 + 20);
  await page.waitForFunction(() => document.body.dataset.idle === "0", { timeout: 5000 });
  console.log("ok   the set's icon starts a game");

  // The stock starts empty and fills on the object clock: the panel shows
  // bombs after some ten ticks. Then the bomb's slot, and a tap on a floor
  // cell where the level's rats run.
  await new Promise((resolve) => setTimeout(resolve, 2500));
  await clickClient(page, 15, CLIENT - 10);
  const tapX = 190;
  const tapY = 530 + BAR;
  const around = 40;
  const before = await canvasPixels(page, tapX - around, tapY - around, 2 * around, 2 * around);
  check(bombMatch(sheet, before, 2 * around) < 0.9, "a bomb shows before one was put down");
  await clickClient(page, tapX, tapY);
  // A tick or two on the real clock (a tick is 120 ms).
  await new Promise((resolve) => setTimeout(resolve, 400));
  const after = await canvasPixels(page, tapX - around, tapY - around, 2 * around, 2 * around);
  const match = bombMatch(sheet, after, 2 * around);
  check(match >= 0.9, `no bomb where the tap was (best match ${(100 * match).toFixed(0)}%)`);
  console.log("ok   a bomb chosen and tapped shows on the canvas");
  const sound = await page.evaluate(() => ({ heard: window.heard, started: window.started }));
  const putDown = sound.heard.filter((entry) => entry.name === "PUTDOWN.WAV");
  check(putDown.length === 1, `the bomb was put down with ${putDown.length} sounds of its kind`);
  check(putDown[0].played && sound.started.every((seconds) => seconds > 0),
        "the sound asked for never reached Web Audio");
  console.log("ok   the sound of putting it down plays through Web Audio");

  // File, Abort, then Yes in the question, by their access keys: Alt+F, A, Y.
  await page.keyboard.down("Alt");
  await page.keyboard.press("KeyF");
  await page.keyboard.up("Alt");
  check(await page.$("#menubar .menu.open") !== null, "Alt+F opened no menu");
  await page.keyboard.press("KeyA");
  await page.waitForSelector("#overlay.shown .dialog", { timeout: 2000 });
  const question = await page.$eval("#overlay .dialog", (dialog) => dialog.textContent);
  check(question.includes("Are you sure you want to abort?"), `the question reads "${question}"`);
  await page.keyboard.press("KeyY");
  await page.waitForFunction(() => document.body.dataset.idle === "1", { timeout: 5000 });
  const back = await canvasPixels(page, 0, 0, CLIENT, CLIENT);
  let differ = 0;
  for (let i = 0; i < back.length; ++i) if (back[i] !== title[i]) ++differ;
  check(differ === 0, `the title screen after the abort differs from the first in ${differ} bytes`);
  const menus = await page.evaluate(() => ({
    grass: !document.querySelector('.item[data-command="210"]').classList.contains("disabled"),
    abort: !document.querySelector('.item[data-command="220"]').classList.contains("disabled"),
  }));
  check(menus.grass && !menus.abort, "the menus still offer what a game in play offers");
  console.log("ok   Yes to the abort question brings back the title screen");
} catch (error) {
  console.log(`FAIL ${error.message}`);
  process.exitCode = 1;
} finally {
  await close();
  server.close();
}
