// What every browser test needs: the page served from 127.0.0.1 by a small
// static server of our own, and Debian's Chromium driven by puppeteer-core
// (which never downloads a browser of its own).
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import puppeteer from "puppeteer-core";

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".bin": "application/octet-stream", ".WAV": "audio/wav", ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// On a port of the system's choosing, or on `port` (a server stopped to go
// offline comes back where the page's worker knows it).
export function serve(root, port = 0) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(root, path === "/" ? "index.html" : path);
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const bytes = await readFile(file);
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream" });
      response.end(bytes);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "skurrow-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.SKURROW_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"],
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Opens the page with these parameters and waits until it says it is done
// (data-done on the body): "ready" for play, an exit code for headless runs.
// Each page gets a browser context of its own unless one is given, so that
// no page sees the storage (the player's files) of another.
export async function openPage(browser, url, query, viewport = { width: 700, height: 700 }, context = null) {
  const page = await (context || await browser.createBrowserContext()).newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url + (query ? "?" + query : ""), { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.done !== undefined, { timeout: 60000 });
  if (errors.length > 0) {
    throw new Error("the page threw: " + errors.join("; "));
  }
  return page;
}

export async function headlessRun(browser, url, parameters) {
  const page = await openPage(browser, url, new URLSearchParams(parameters).toString());
  const result = await page.evaluate(() => ({
    done: document.body.dataset.done,
    census: document.getElementById("census").textContent,
    notices: document.getElementById("notices").textContent,
  }));
  await page.browserContext().close();
  return result;
}

// The desktop program's headless run on a fresh copy of its data (so that no
// high-score table of an earlier run takes part, unless `scores` gives the
// table's bytes): exit code, census, the table it leaves and, when asked,
// the picture it ends on as a PNG file. With `replay` the script is a
// replay, run to its end line.
import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, readdirSync, readFileSync as readFileNow, writeFileSync } from "node:fs";

export const NATIVE_BIN = process.env.SKURROW_NATIVE_BIN;
export const NATIVE_DATA = process.env.SKURROW_NATIVE_DATA;
export const WEB_DIR = process.env.SKURROW_WEB_DIR;
export const SOURCE_DIR = process.env.SKURROW_SOURCE_DIR;

export function nativeRun(options) {
  const data = mkdtempSync(join(tmpdir(), "skurrow-native-"));
  for (const name of readdirSync(NATIVE_DATA)) {
    if (/^level(\d\.bmp|\.lvl)$/.test(name)) {
      copyFileSync(join(NATIVE_DATA, name), join(data, name));
    }
  }
  // A replay says its own seed and plays to its end line: the desktop
  // refuses a seed or a set beside it.
  const args = options.replay ? ["--headless", "--data-dir", data]
    : ["--headless", "--data-dir", data, "--seed", String(options.seed), "--set", String(options.set),
       "--ticks", String(options.ticks)];
  if (options.scores) writeFileSync(join(data, "skurrow.dat"), options.scores);
  if (options.census) args.push("--census");
  if (options.screen) args.push("--screen", options.screen);
  if (options.script) {
    writeFileSync(join(data, "script.txt"), options.script);
    args.push("--script", join(data, "script.txt"));
  }
  if (options.frame) args.push("--dump-frame", join(data, "frame.png"));
  const run = spawnSync(NATIVE_BIN, args, { encoding: "utf8", env: { ...process.env, QT_QPA_PLATFORM: "offscreen" },
                                            maxBuffer: 1 << 28 });
  const scores = join(data, "skurrow.dat");
  const result = { code: run.status, census: run.stdout,
                   frame: options.frame ? readFileNow(join(data, "frame.png")) : null,
                   scores: existsSync(scores) ? readFileNow(scores) : null };
  rmSync(data, { recursive: true, force: true });
  return result;
}

// The page's parameters for the same run.
export function pageParameters(options) {
  const parameters = { seed: options.seed, set: options.set, ticks: options.ticks };
  if (options.census) parameters.census = 1;
  if (options.screen) parameters.screen = options.screen;
  if (options.script) parameters.script = options.script;
  if (options.frame) parameters.frame = 1;
  return parameters;
}

// A level pack of our own: `count` open rooms inside their wall rings, the
// even ones split by a wall with a gap; maze `broken` has a gap in its ring.
export function testPack({ count = 2, broken = 0 } = {}) {
  const lines = ["skurrow level pack 1", "name: Test Rooms", "author: The page's tests", ""];
  for (let maze = 1; maze <= count; ++maze) {
    lines.push(`maze: Room ${maze}`);
    for (let y = 0; y < 32; ++y) {
      let row = y === 0 || y === 31 ? "#".repeat(32) : "#" + ".".repeat(30) + "#";
      if (maze % 2 === 0 && y > 3) row = row.slice(0, 16) + "#" + row.slice(17);
      if (maze === broken && y === 5) row = "." + row.slice(1);
      lines.push(row);
    }
    lines.push("");
  }
  return lines.join("\n");
}

export function scriptText(name) {
  return readFileNow(join(SOURCE_DIR, "tests/e2e/scripts", name), "utf8");
}

// A small runner: each case by name, failures listed, exit code 1 on any.
export async function runCases(cases, check) {
  let failed = 0;
  for (const c of cases) {
    try {
      await check(c);
      console.log(`ok   ${c.name}`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${c.name}: ${error.message}`);
    }
  }
  if (failed > 0) {
    console.log(`${failed} of ${cases.length} failed`);
    process.exitCode = 1;
  }
}

// Compares the canvas's own pixels (not its scaled look) with a PNG drawn
// unscaled on a canvas of its own, inside the page, from row `fromRow` down:
// the count of differing pixels, the first of them, and the count of white
// pixels in the PNG (text, to show that some was compared).
export async function canvasAgainstPng(page, png, fromRow = 0) {
  return page.evaluate(async (data, top) => {
    const canvas = document.getElementById("canvas");
    const mine = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const image = new Image();
    image.src = "data:image/png;base64," + data;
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
    let white = 0;
    for (let i = top * canvas.width * 4; i < mine.length; i += 4) {
      if (mine[i] !== theirs[i] || mine[i + 1] !== theirs[i + 1] || mine[i + 2] !== theirs[i + 2]) {
        if (first === null) first = [(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width)];
        ++differ;
      }
      if (theirs[i] === 255 && theirs[i + 1] === 255 && theirs[i + 2] === 255) ++white;
    }
    return { differ, first, white };
  }, png.toString("base64"), fromRow);
}
