// The page's game pads through the browser's Gamepad API, with a pad of the
// test's own in place of the browser's (the standard layout): Start and the
// d-pad on the title screen, the d-pad and the stick move the cursor and a
// held direction repeats, A puts down, the shoulders choose the object,
// Start pauses, Back asks to abort and B answers No, A Yes.
import { launch, serve, WEB_DIR } from "./harness.mjs";

function check(condition, text) {
  if (!condition) throw new Error(text);
}

const A = 0, B = 1, LB = 4, RB = 5, BACK = 8, START = 9, UP = 12, DOWN = 13, LEFT = 14, RIGHT = 15;

const body = (page, name) => page.evaluate((key) => document.body.dataset[key], name);

async function waitFor(page, test, what, argument) {
  try {
    await page.waitForFunction(test, { timeout: 3000 }, argument);
  } catch {
    throw new Error(`${what}: timed out`);
  }
}

// Two animation frames: the page has looked at the pad at least once.
const frames = (page) => page.evaluate(() => new Promise((done) => {
  requestAnimationFrame(() => requestAnimationFrame(done));
}));

async function hold(page, buttons, axes = [0, 0]) {
  await page.evaluate((held, sticks) => {
    window.testPad.buttons.forEach((button, index) => {
      button.pressed = held.includes(index);
      button.value = button.pressed ? 1 : 0;
    });
    window.testPad.axes = [sticks[0], sticks[1], 0, 0];
  }, buttons, axes);
  await frames(page);
}

async function press(page, button) {
  await hold(page, [button]);
  await hold(page, []);
}

const cursor = async (page) => {
  const at = await body(page, "cursor");
  return at ? at.split(",").map(Number) : null;
};

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();
try {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport({ width: 700, height: 700 });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.evaluateOnNewDocument(() => {
    const pad = { id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    window.testPad = pad;
    navigator.getGamepads = () => [pad, null, null, null];
  });
  await page.goto(url + "?seed=5&screen=240x320", { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.done !== undefined, { timeout: 60000 });

  // The title screen: the first Start shows the set's mark, Right moves it
  // to Desert, Left back to Grass, Start again starts it.
  await press(page, START);
  check(await body(page, "idle") === "1", "the first Start started a game before showing the mark");
  await press(page, RIGHT);
  await press(page, LEFT);
  await press(page, START);
  await waitFor(page, () => document.body.dataset.idle === "0" && document.body.dataset.halted === "0",
                "Start on the title screen started no game");
  check(await body(page, "view") !== undefined, "no view shown");
  console.log("ok   Start and the d-pad choose and start a set");

  // The first press shows the cursor; the d-pad and the stick move it a cell.
  check(await cursor(page) === null, "the cursor shows before the pad moved it");
  await press(page, DOWN);
  const shown = await cursor(page);
  check(shown !== null, "the d-pad showed no cursor");
  const moves = [[RIGHT, 1, 0], [DOWN, 0, 1], [LEFT, -1, 0], [UP, 0, -1]];
  for (const [button, dx, dy] of moves) {
    const [x, y] = await cursor(page);
    await press(page, button);
    const [nx, ny] = await cursor(page);
    check(nx === x + dx && ny === y + dy, `button ${button} moved the cursor from ${x},${y} to ${nx},${ny}`);
  }
  const [sx, sy] = await cursor(page);
  await hold(page, [], [0.9, 0]);
  await hold(page, [], [0, 0]);
  await hold(page, [], [-0.2, 0.3]);  // inside the dead middle
  await hold(page, [], [0, 0]);
  check(String(await cursor(page)) === String([sx + 1, sy]), `the stick moved the cursor to ${await cursor(page)}`);
  console.log("ok   the d-pad and the stick move the cursor a cell, the stick's middle does nothing");

  // A direction held repeats, and the view follows the cursor at its edge.
  const view = await body(page, "view");
  await hold(page, [LEFT]);
  await page.evaluate(() => new Promise((done) => setTimeout(done, 1200)));
  await hold(page, []);
  const [hx] = await cursor(page);
  check(hx < sx - 3, `a held Left moved the cursor only to column ${hx} from ${sx + 1}`);
  check(await body(page, "view") !== view, "the view did not follow the cursor");
  console.log("ok   a held direction repeats and the view follows");

  // The shoulders go round the panel.
  const selected = Number(await body(page, "selected"));
  await press(page, RB);
  check(Number(await body(page, "selected")) === (selected + 1) % 8, "the right shoulder did not choose the next");
  await press(page, LB);
  await press(page, LB);
  check(Number(await body(page, "selected")) === (selected + 7) % 8, "the left shoulder did not choose the one before");
  console.log("ok   the shoulders choose round the panel");

  // Start pauses and resumes; A puts down in the pause, where no refill
  // moves the stock meanwhile.
  await press(page, START);
  await waitFor(page, () => document.body.dataset.halted === "1", "Start did not pause");
  let found = Number(await body(page, "stock")) > 0;
  for (let kind = 0; kind < 8 && !found; ++kind) {
    await press(page, RB);
    found = Number(await body(page, "stock")) > 0;
  }
  check(found, "no object in stock to put down");
  // A cell of wall takes nothing: along the row to a floor cell.
  const stock = Number(await body(page, "stock"));
  for (let cell = 0; cell < 16 && Number(await body(page, "stock")) === stock; ++cell) {
    await press(page, RIGHT);
    await press(page, A);
  }
  check(Number(await body(page, "stock")) === stock - 1, `A left the stock at ${await body(page, "stock")}, not ${stock - 1}`);
  await press(page, START);
  await waitFor(page, () => document.body.dataset.halted === "0", "Start again did not resume");
  console.log("ok   Start pauses and resumes, A puts down");

  // Back asks to abort: B says No and the game goes on, A says Yes.
  await press(page, BACK);
  await page.waitForSelector("#overlay.shown .dialog", { timeout: 3000 });
  await press(page, B);
  check(await page.$("#overlay.shown") === null, "B left the question open");
  check(await body(page, "idle") === "0", "B ended the game");
  await press(page, BACK);
  await page.waitForSelector("#overlay.shown .dialog", { timeout: 3000 });
  await press(page, A);
  // A high enough score asks for a name, which A answers too.
  await frames(page);
  if (await page.$("#overlay.shown input") !== null) {
    await press(page, A);
  }
  await waitFor(page, () => document.body.dataset.idle === "1", "A to the abort question left the game on");
  check(await page.$("#overlay.shown") === null, "a dialog is left open after the abort");
  console.log("ok   Back asks to abort, B answers No and A Yes");
  check(errors.length === 0, "the page threw: " + errors.join("; "));
} finally {
  await close();
  server.close();
}
