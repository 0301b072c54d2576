// The page answers every key the window answers: each shortcut runs its
// command, the number keys choose a slot, the arrows move the cell cursor,
// Ctrl+A asks to abort and Esc answers No, the
// View menu zooms and goes full screen, Esc leaves it, and a page hidden or
// left pauses the game as a window left or minimised does. Exit keeps the
// game as the window's close does, asking nothing, and the page goes back to
// the title screen, where Ctrl+R resumes it.
import { launch, serve, openPage, WEB_DIR } from "./harness.mjs";

function check(condition, text) {
  if (!condition) throw new Error(text);
}

const body = (page, name) => page.evaluate((key) => document.body.dataset[key], name);

async function press(page, keys) {
  const parts = keys.split("+");
  const key = parts.pop();
  for (const modifier of parts) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
}

async function waitFor(page, test, what, argument) {
  try {
    await page.waitForFunction(test, { timeout: 3000 }, argument);
  } catch {
    throw new Error(`${what}: timed out`);
  }
}

// Presses the keys and checks that the command ran.
async function expectCommand(page, keys, command) {
  await page.evaluate(() => { delete document.body.dataset.lastCommand; });
  await press(page, keys);
  await waitFor(page, (n) => document.body.dataset.lastCommand === String(n), `${keys} ran no command ${command}`,
                command);
}

async function dialogText(page) {
  await page.waitForSelector("#overlay.shown .dialog", { timeout: 3000 });
  return page.$eval("#overlay .dialog", (dialog) => dialog.textContent);
}

// Ctrl+Q in a game keeps it and brings back the title screen, asking
// nothing; Resume Game is offered then.
async function exitGame(page) {
  await expectCommand(page, "Control+KeyQ", 221);
  await waitFor(page, () => document.body.dataset.idle === "1", "Exit left the game on");
  check(await page.$("#overlay.shown") === null, "Exit in a game asked something");
  const offered = await page.$eval('.item[data-command="214"]', (item) => !item.classList.contains("disabled"));
  check(offered, "no Resume Game after Exit kept the game");
}

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();
try {
  // Room for twice the client, so that the zoom has somewhere to go.
  const page = await openPage(browser, url, "seed=5&screen=320x346", { width: 700, height: 700 });

  // Every key that starts a set, each game then left by Exit.
  const sets = [["Control+Digit1", 210], ["F2", 210], ["Control+KeyN", 210], ["Control+Digit2", 211],
                ["Control+Digit3", 212], ["Control+Digit4", 213]];
  for (const [keys, command] of sets) {
    await expectCommand(page, keys, command);
    await waitFor(page, () => document.body.dataset.idle === "0", `${keys} started no game`);
    await exitGame(page);
  }
  console.log("ok   Ctrl+1..4, F2 and Ctrl+N start their sets; Ctrl+Q keeps the game and leaves for the title screen");

  // Ctrl+R brings the kept game back.
  await expectCommand(page, "Control+KeyR", 214);
  await waitFor(page, () => document.body.dataset.idle === "0", "Ctrl+R resumed no game");
  await exitGame(page);
  console.log("ok   Ctrl+R resumes the kept game");

  // On the title screen Exit leaves a live page: nothing is asked, a set
  // still starts.
  await expectCommand(page, "Control+KeyQ", 221);
  check(await page.$("#overlay.shown") === null, "Exit on the title screen asked something");
  await expectCommand(page, "F2", 210);
  await waitFor(page, () => document.body.dataset.idle === "0", "no game after Exit on the title screen");
  console.log("ok   Exit on the title screen leaves the page live");

  // Pause, both keys; the menu's check follows.
  const pauseChecked = () => page.$eval('.item[data-command="301"]', (item) => item.classList.contains("checked"));
  for (const [keys, halted] of [["KeyP", "1"], ["KeyP", "0"], ["Pause", "1"], ["Pause", "0"]]) {
    await expectCommand(page, keys, 301);
    await waitFor(page, (h) => document.body.dataset.halted === h, `${keys} did not make halted ${halted}`, halted);
    check(await pauseChecked() === (halted === "1"), `Pause's check after ${keys} is wrong`);
  }
  // Sound, twice: its check follows the switch.
  const soundChecked = () => page.$eval('.item[data-command="300"]', (item) => item.classList.contains("checked"));
  const soundBefore = await soundChecked();
  await expectCommand(page, "KeyM", 300);
  check(await soundChecked() !== soundBefore, "M did not switch the sound");
  await expectCommand(page, "KeyM", 300);
  check(await soundChecked() === soundBefore, "M twice did not switch the sound back");
  console.log("ok   P, Pause and M run their commands and the checks follow");

  // The number keys choose their slots; the first arrow shows the cell
  // cursor, the next move it a cell, and the view follows it at its edge.
  for (let slot = 1; slot <= 8; ++slot) {
    await press(page, `Digit${slot}`);
    await waitFor(page, (s) => document.body.dataset.selected === String(s - 1), `key ${slot} chose no slot`, slot);
  }
  const cursor = async () => (await body(page, "cursor")).split(",").map(Number);
  check(await body(page, "cursor") === "", "the cursor shows before a key moved it");
  await press(page, "ArrowDown");
  await waitFor(page, () => document.body.dataset.cursor !== "", "the first arrow showed no cursor");
  const moves = [["ArrowRight", 1, 0], ["ArrowDown", 0, 1], ["ArrowLeft", -1, 0], ["ArrowUp", 0, -1]];
  for (const [key, dx, dy] of moves) {
    const [x, y] = await cursor();
    await press(page, key);
    await waitFor(page, (to) => document.body.dataset.cursor === to, `${key} did not move the cursor a cell`,
                  `${x + dx},${y + dy}`);
  }
  const view = await body(page, "view");
  for (let n = 0; n < 12 && await body(page, "view") === view; ++n) {
    await press(page, "ArrowLeft");
  }
  check(await body(page, "view") !== view, "the view did not follow the cursor past its edge");
  console.log("ok   1 to 8 choose the slots, the arrows move the cursor and the view follows");

  // Ctrl+A asks to abort; Esc answers No and the game goes on.
  await expectCommand(page, "Control+KeyA", 220);
  await dialogText(page);
  await press(page, "Escape");
  check(await page.$("#overlay.shown") === null, "Esc left the abort question open");
  check(await body(page, "idle") === "0", "Esc to the abort question ended the game");
  console.log("ok   Ctrl+A asks to abort and Esc answers No");

  // The View menu's keys: zoom in (+, and = for keyboards where + is
  // shifted), out, actual size.
  const scale = async () => Number(await body(page, "scale"));
  const zooms = [["Control+NumpadAdd", 400, 2], ["Control+Minus", 401, 1], ["Control+Equal", 400, 2],
                 ["Control+Digit0", 402, 1]];
  for (const [keys, command, expected] of zooms) {
    await expectCommand(page, keys, command);
    check(await scale() === expected, `after ${keys} the scale is ${await scale()}, not ${expected}`);
  }
  console.log("ok   Ctrl++, Ctrl+=, Ctrl+- and Ctrl+0 zoom");

  // Full screen through the Fullscreen API: F11 and Alt+Enter, Esc leaves.
  const fullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
  await expectCommand(page, "F11", 403);
  await waitFor(page, () => document.fullscreenElement !== null, "F11 did not go full screen");
  await press(page, "Escape");
  await waitFor(page, () => document.fullscreenElement === null, "Esc did not leave full screen");
  await expectCommand(page, "Alt+Enter", 403);
  await waitFor(page, () => document.fullscreenElement !== null, "Alt+Enter did not go full screen");
  await expectCommand(page, "Alt+Enter", 403);
  await waitFor(page, () => document.fullscreenElement === null, "Alt+Enter again did not leave full screen");
  check(!await fullScreen(), "still full screen");
  console.log("ok   F11 and Alt+Enter go full screen, Esc and Alt+Enter leave it");

  // F1: How to Play, with the sprites from the data file's sheets and the
  // keys from the command table; the game holds behind it.
  await expectCommand(page, "F1", 40006);
  const help = await dialogText(page);
  for (const words of ["The goal", "50 rats", "Ctrl+H", "Left, Right, Up, Down", "Gamepad"]) {
    check(help.includes(words), `How to Play lacks "${words}"`);
  }
  const sprites = await page.$$eval("#how-to-play canvas", (pictures) => pictures.map((picture) => {
    const pixels = picture.getContext("2d").getImageData(0, 0, picture.width, picture.height).data;
    let opaque = 0;
    for (let p = 3; p < pixels.length; p += 4) opaque += pixels[p] === 255 ? 1 : 0;
    return [opaque, pixels[3]];
  }));
  check(sprites.length === 13, `How to Play shows ${sprites.length} pictures`);
  for (const [opaque, corner] of sprites) {
    check(opaque > 40 && corner === 0, `a help picture is not a sprite through its mask (${opaque}, ${corner})`);
  }
  await page.click('#overlay button[data-answer="OK"]');
  console.log("ok   F1 shows How to Play with its pictures and keys");

  // The Instructions stay in the Help menu, as the rules have them.
  await page.evaluate(() => document.querySelector('.item[data-command="40005"]').click());
  const instructions = await dialogText(page);
  check(instructions.includes("Kill all the rats"), `Instructions showed "${instructions}"`);
  await page.click("#overlay button");

  // Ctrl+H: the table with its names; a reset is asked first, and a no keeps it.
  await expectCommand(page, "Control+KeyH", 222);
  const scores = await dialogText(page);
  check(scores.includes("High Scores") && scores.includes("nobody"), `Ctrl+H showed "${scores}"`);
  const rows = await page.$$eval("#high-scores tr", (lines) => lines.length);
  check(rows === 11, `the table has ${rows} rows`);
  await page.click('#overlay button[data-answer="Reset"]');
  await page.waitForSelector("#overlay .question", { timeout: 3000 });
  await page.click('#overlay .question button[data-answer="No"]');
  check(await page.$("#overlay .question") === null, "No left the question open");
  await page.click('#overlay button[data-answer="Close"]');
  console.log("ok   Ctrl+H shows the high scores and asks before a reset");

  // A hidden page and a page that lost the focus pause the game.
  const away = [
    ["hidden", () => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    }],
    ["left", () => window.dispatchEvent(new Event("blur"))],
  ];
  for (const [how, leave] of away) {
    check(await body(page, "halted") === "0", `the game is not running before the page is ${how}`);
    await page.evaluate(leave);
    await waitFor(page, () => document.body.dataset.halted === "1", `a page ${how} did not pause`);
    check(await pauseChecked(), `Pause is not checked on a page ${how}`);
    await page.evaluate(() => {
      delete document.hidden;
      document.dispatchEvent(new Event("visibilitychange"));
      window.dispatchEvent(new Event("focus"));
    });
    check(await body(page, "halted") === "1", `coming back to a page ${how} resumed the game by itself`);
    await expectCommand(page, "KeyP", 301);
  }
  console.log("ok   a hidden page and a page left pause the game");
} catch (error) {
  console.log(`FAIL ${error.message}`);
  process.exitCode = 1;
} finally {
  await close();
  server.close();
}
