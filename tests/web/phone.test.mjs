// The page on phones, tablets and desktops: at every size in the table the
// whole game (the panel's eight slots, the set icons, the minimap, the rat
// gauge and the score) lies inside the visible area at a whole number of
// device pixels per game pixel, and still does once the screen is turned.
// On a touch screen a tap that wobbles puts the chosen object down and a
// long drag scrolls the maze, neither moving the page; menu items and
// dialog buttons are a fingertip high; and the first touch starts the sound.
import { launch, serve, openPage, runCases, WEB_DIR } from "./harness.mjs";

const BAR = 26;
const PANEL = 26;
const GRASS = 210;
const ABOUT = 40004;

const VIEWPORTS = [
  { name: "phone 360x740", width: 360, height: 740, deviceScaleFactor: 3, touch: true },
  { name: "phone 740x360 on its side", width: 740, height: 360, deviceScaleFactor: 3, touch: true },
  { name: "phone 390x844", width: 390, height: 844, deviceScaleFactor: 3, touch: false },
  { name: "tablet 768x1024", width: 768, height: 1024, deviceScaleFactor: 2, touch: false },
  { name: "laptop 1280x800", width: 1280, height: 800, deviceScaleFactor: 1, touch: false },
  { name: "desktop 1920x1080", width: 1920, height: 1080, deviceScaleFactor: 1, touch: false },
];

function viewportOf(c, turned = false) {
  return { width: turned ? c.height : c.width, height: turned ? c.width : c.height,
           deviceScaleFactor: c.deviceScaleFactor, isMobile: c.touch, hasTouch: c.touch };
}

function check(condition, text) {
  if (!condition) throw new Error(text);
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Where the game draws what must be on screen, in client pixels
// [left, top, right, bottom), for a client `w` x `h` under the menu bar.
function partsOf(w, h, playing) {
  const parts = [];
  if (playing) {
    for (let slot = 0; slot < 8; ++slot) {
      parts.push({ name: `slot ${slot + 1}`, box: [Math.floor(w * slot / 8), h - PANEL, Math.floor(w * (slot + 1) / 8), h] });
    }
    parts.push({ name: "minimap", box: [w - 70, BAR + 5, w - 5, BAR + 70] });
    parts.push({ name: "gauge", box: [w - 16, BAR + 74, w - 4, h - 31] });
    parts.push({ name: "score", box: [4, BAR + 5, 64, BAR + 23] });
  } else {
    for (let set = 0; set < 4; ++set) {
      const left = 60 * set + Math.floor(w / 2) - 110;
      parts.push({ name: `set icon ${set + 1}`, box: [left, h - 50, left + 40, h - 10] });
    }
  }
  return parts;
}

// Every part inside the visual viewport and not covered, and the canvas at
// a whole number of device pixels per game pixel. Returns that number.
async function expectWholeGameShown(page, playing, where) {
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const rect = canvas.getBoundingClientRect();
    const view = window.visualViewport;
    return { left: rect.left, top: rect.top, width: rect.width, height: rect.height,
             clientWidth: canvas.width, clientHeight: canvas.height, ratio: window.devicePixelRatio,
             viewWidth: view.width, viewHeight: view.height };
  });
  const scale = shown.width * shown.ratio / shown.clientWidth;
  check(Math.abs(scale - Math.round(scale)) < 0.01 && Math.round(scale) >= 1,
        `${where}: ${scale.toFixed(3)} device pixels per game pixel`);
  check(Math.abs(shown.height * shown.ratio / shown.clientHeight - scale) < 0.01, `${where}: the pixels are not square`);
  const cssPerPixel = shown.width / shown.clientWidth;
  for (const part of partsOf(shown.clientWidth, shown.clientHeight, playing)) {
    const [l, t, r, b] = part.box;
    const box = [shown.left + l * cssPerPixel, shown.top + t * cssPerPixel,
                 shown.left + r * cssPerPixel, shown.top + b * cssPerPixel];
    check(box[0] >= -0.01 && box[1] >= -0.01 && box[2] <= shown.viewWidth + 0.01 && box[3] <= shown.viewHeight + 0.01,
          `${where}: the ${part.name} is at ${box.map((v) => v.toFixed(0))}, outside ` +
          `${shown.viewWidth}x${shown.viewHeight}`);
    const onTop = await page.evaluate((x, y) => document.elementFromPoint(x, y)?.id, (box[0] + box[2]) / 2,
                                      (box[1] + box[3]) / 2);
    check(onTop === "canvas", `${where}: the ${part.name} is under ${onTop}`);
    // Drawn, not a canvas cleared by a new size.
    const alpha = await page.evaluate((x, y) => document.getElementById("canvas").getContext("2d")
      .getImageData(x, y, 1, 1).data[3], Math.floor((l + r) / 2), Math.floor((t + b) / 2));
    check(alpha === 255, `${where}: the ${part.name} is not drawn`);
  }
  return Math.round(scale);
}

async function choose(page, command) {
  await page.evaluate((number) => document.querySelector(`.item[data-command="${number}"]`).click(), command);
}

// The client pixel's middle in CSS pixels.
async function cssPoint(page, x, y) {
  return page.evaluate((cx, cy) => {
    const canvas = document.getElementById("canvas");
    const rect = canvas.getBoundingClientRect();
    const per = rect.width / canvas.width;
    return [rect.left + (cx + 0.5) * per, rect.top + (cy + 0.5) * per];
  }, x, y);
}

async function pageMoved(page) {
  return page.evaluate(() => window.scrollX !== 0 || window.scrollY !== 0 || window.visualViewport.scale !== 1 ||
                             window.visualViewport.pageTop !== 0 || window.visualViewport.pageLeft !== 0);
}

const body = (page, key) => page.evaluate((k) => document.body.dataset[k], key);

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();
try {
  await runCases(VIEWPORTS, async (c) => {
    const page = await openPage(browser, url, "seed=3", viewportOf(c));
    const clientOf = () => page.evaluate(() => [document.getElementById("canvas").width,
                                                document.getElementById("canvas").height]);
    try {
      await expectWholeGameShown(page, false, "the title screen");
      const client = await clientOf();
      check((client[0] > client[1]) === (c.width > c.height) || client[0] === client[1],
            `a ${c.width}x${c.height} screen has a ${client.join("x")} client`);
      if (c.touch) {
        // Turned on the title screen: a client of the new shape.
        await page.setViewport(viewportOf(c, true));
        await page.waitForFunction((w, h) => document.getElementById("canvas").width !== w ||
                                             document.getElementById("canvas").height !== h,
                                   { timeout: 5000 }, client[0], client[1]).catch(() => {});
        const turned = await clientOf();
        check((turned[0] > turned[1]) !== (client[0] > client[1]),
              `turned, the ${client.join("x")} client became ${turned.join("x")}`);
        await expectWholeGameShown(page, false, "the title screen turned");
        await page.setViewport(viewportOf(c));
        await page.waitForFunction((w, h) => document.getElementById("canvas").width === w &&
                                             document.getElementById("canvas").height === h,
                                   { timeout: 5000 }, client[0], client[1]);
      }
      await choose(page, GRASS);
      await page.waitForFunction(() => document.body.dataset.idle === "0", { timeout: 5000 });
      await expectWholeGameShown(page, true, "a game");
      if (c.touch) {
        // Turned in a game: the game goes on, on a client of the new shape.
        await page.evaluate(() => { document.body.dataset.selected = "x"; });
        await page.keyboard.press("3");
        await page.setViewport(viewportOf(c, true));
        await page.waitForFunction((w, h) => document.getElementById("canvas").width !== w ||
                                             document.getElementById("canvas").height !== h,
                                   { timeout: 5000 }, client[0], client[1]).catch(() => {});
        const turned = await clientOf();
        check((turned[0] > turned[1]) !== (client[0] > client[1]),
              `turned in a game, the ${client.join("x")} client became ${turned.join("x")}`);
        check(await page.evaluate(() => document.body.dataset.idle) === "0", "the game ended when turned");
        check(await page.evaluate(() => document.body.dataset.selected) === "2", "the game forgot the chosen slot");
        await expectWholeGameShown(page, true, "a game turned");
        await page.setViewport(viewportOf(c));
        await page.waitForFunction((w, h) => document.getElementById("canvas").width === w &&
                                             document.getElementById("canvas").height === h,
                                   { timeout: 5000 }, client[0], client[1]);
        await expectWholeGameShown(page, true, "a game turned back");
      }
    } finally {
      await page.browserContext().close();
    }
  });

  await runCases([{ name: "touch: a wobbling tap puts a bomb down, a long drag scrolls, the page stays" },
                  { name: "touch: menu items and dialog buttons are a fingertip high" }], async (c) => {
    const page = await openPage(browser, url, "seed=3", viewportOf(VIEWPORTS[0]));
    try {
      if (c.name.includes("fingertip")) {
        await page.tap("#menubar .menu:nth-child(1) .title");
        const heights = await page.$$eval("#menubar .menu.open .item", (rows) =>
          rows.map((row) => row.getBoundingClientRect().height));
        check(heights.length > 0 && heights.every((h) => h >= 44), `menu items ${heights.join(", ")} px high`);
        await choose(page, ABOUT);
        await page.waitForSelector("#overlay.shown .dialog button");
        const button = await page.$eval("#overlay .dialog button", (b) => b.getBoundingClientRect().height);
        check(button >= 44, `a dialog button is ${button} px high`);
        return;
      }
      const client = await page.evaluate(() => [document.getElementById("canvas").width,
                                                document.getElementById("canvas").height]);
      // The first touch starts the game and its sound.
      const [iconX, iconY] = await cssPoint(page, Math.floor(client[0] / 2) - 90, client[1] - 30);
      await page.touchscreen.tap(iconX, iconY);
      await page.waitForFunction(() => document.body.dataset.idle === "0", { timeout: 5000 });
      await page.waitForFunction(() => document.body.dataset.audio === "running", { timeout: 5000 });
      const [slotX, slotY] = await cssPoint(page, Math.floor(client[0] / 16), client[1] - 10);
      await page.touchscreen.tap(slotX, slotY);
      check(await body(page, "selected") === "0", `the bomb's slot chose kind ${await body(page, "selected")}`);
      // The stock fills on the object clock.
      await page.waitForFunction(() => Number(document.body.dataset.stock) >= 2, { timeout: 10000 });
      const stock = Number(await body(page, "stock"));
      const view = await body(page, "view");

      // A tap whose finger wobbles by a few CSS pixels, on a floor cell of
      // the first level's maze where it first shows.
      const [x, y] = await cssPoint(page, 150, 250);
      await page.touchscreen.touchStart(x, y);
      await page.touchscreen.touchMove(x + 4, y + 3);
      await page.touchscreen.touchMove(x - 3, y + 5);
      await page.touchscreen.touchEnd();
      await page.waitForFunction((before) => Number(document.body.dataset.stock) < before, { timeout: 2000 }, stock)
        .catch(() => {});
      check(Number(await body(page, "stock")) === stock - 1,
            `the stock went from ${stock} to ${await body(page, "stock")} after a wobbling tap`);
      check(await body(page, "view") === view, "a wobbling tap scrolled the maze");
      check(!(await pageMoved(page)), "a wobbling tap moved the page");

      // A long drag scrolls the maze and puts nothing down.
      const after = Number(await body(page, "stock"));
      await page.touchscreen.touchStart(x, y);
      for (let step = 1; step <= 10; ++step) {
        await page.touchscreen.touchMove(x + 12 * step, y + 15 * step);
      }
      await page.touchscreen.touchEnd();
      await pause(300);
      check(await body(page, "view") !== view, "a long drag did not scroll the maze");
      check(Number(await body(page, "stock")) >= after, "a long drag put something down");
      check(!(await pageMoved(page)), "a long drag moved the page");
    } finally {
      await page.browserContext().close();
    }
  });
} finally {
  await close();
  server.close();
}
