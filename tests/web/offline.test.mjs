// The page as an installed app: once visited it starts and plays with the
// server gone, from its worker's cache; a new build's worker takes over
// when the player says so and leaves only its own cache behind.
import { appendFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { spawnSync } from "node:child_process";
import { launch, serve, runCases, SOURCE_DIR, WEB_DIR } from "./harness.mjs";

const GRASS = 210;
const CENSUS_RUN = "seed=1&set=0&ticks=150&census=1";

function check(condition, text) {
  if (!condition) throw new Error(text);
}

// The page's files in a folder of the test's own, which it may change.
const root = mkdtempSync(join(tmpdir(), "skurrow-offline-"));
for (const name of ["index.html", "manifest.webmanifest", "sw.js", "skurrow.js", "skurrow.wasm", "skurrow-data.bin",
                    "skurrow-tables.js", "sounds", "icons"]) {
  cpSync(join(WEB_DIR, name), join(root, name), { recursive: true });
}

let { server, url } = await serve(root);
const port = Number(new URL(url).port);
const { browser, close } = await launch();

function stopServer() {
  server.close();
  server.closeAllConnections();
}

async function waitDone(page) {
  await page.waitForFunction(() => document.body.dataset.done !== undefined, { timeout: 60000 });
  return page.evaluate(() => document.body.dataset.done);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

try {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 700, height: 700 });
  let online = null;

  await runCases([
    { name: "the first visit keeps every file for later" },
    { name: "offline, the title screen draws, a game starts and plays" },
    { name: "offline, a headless run gives the census it gives online" },
    { name: "a new build's worker replaces the old cache when the player says" },
  ], async (c) => {
    if (c.name.startsWith("the first visit")) {
      await page.goto(url + "?" + CENSUS_RUN, { waitUntil: "load" });
      check(await waitDone(page) === "0", "the census run failed online");
      online = await page.$eval("#census", (pre) => pre.textContent);
      await page.goto(url + "?seed=1", { waitUntil: "load" });
      check(await waitDone(page) === "ready", "the page did not start");
      await page.waitForFunction(() => document.body.dataset.offline === "ready" &&
                                       navigator.serviceWorker.controller !== null, { timeout: 30000 });
      // Installable: a manifest whose icons are PNGs of the sizes it says,
      // and a favicon.
      const install = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const manifest = await (await fetch(link.href)).json();
        const pictures = [];
        const icons = manifest.icons.concat([{ src: document.querySelector('link[rel="icon"]').href, sizes: "32x32" }]);
        for (const icon of icons) {
          const bytes = new DataView(await (await fetch(new URL(icon.src, link.href))).arrayBuffer());
          pictures.push({ sizes: icon.sizes, purpose: icon.purpose || "any", png: bytes.getUint32(0) === 0x89504e47,
                          size: `${bytes.getUint32(16)}x${bytes.getUint32(20)}` });
        }
        return { display: manifest.display, name: manifest.short_name, pictures };
      });
      check(install.display === "standalone" && install.name, `the manifest says ${JSON.stringify(install)}`);
      for (const wanted of ["192x192", "512x512"]) {
        check(install.pictures.some((p) => p.sizes === wanted && p.purpose === "any"), `no ${wanted} icon`);
      }
      check(install.pictures.some((p) => p.purpose === "maskable"), "no maskable icon");
      for (const picture of install.pictures) {
        check(picture.png && picture.size === picture.sizes, `an icon said to be ${picture.sizes} is ${picture.size}`);
      }
      const names = await cacheNames(page);
      check(names.length === 1 && names[0].startsWith("skurrow-"), `the caches are ${names.join(", ")}`);
      const kept = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).length, names[0]);
      check(kept >= 20, `the cache holds only ${kept} files`);
    } else if (c.name.startsWith("offline, the title")) {
      stopServer();
      const failed = await page.evaluate(() => fetch("/no-such-file").then(() => false, () => true));
      check(failed, "the server still answers");
      await page.reload({ waitUntil: "load" });
      check(await waitDone(page) === "ready", "the page did not start offline");
      check(await page.evaluate(() => document.body.dataset.firstPicture !== undefined), "no picture was drawn");
      await page.evaluate((n) => document.querySelector(`.item[data-command="${n}"]`).click(), GRASS);
      await page.waitForFunction(() => document.body.dataset.idle === "0", { timeout: 5000 });
      // The game's clocks run: the first object comes into stock.
      await page.keyboard.press("1");
      await page.waitForFunction(() => Number(document.body.dataset.stock) > 0, { timeout: 10000 });
    } else if (c.name.startsWith("offline, a headless")) {
      await page.goto(url + "?" + CENSUS_RUN, { waitUntil: "load" });
      check(await waitDone(page) === "0", "the census run failed offline");
      const census = await page.$eval("#census", (pre) => pre.textContent);
      check(census.split("\n").length > 100 && census === online,
            `the census offline (${census.length} characters) is not the census online (${online.length})`);
    } else {
      // The next build: one file changed, and the worker written again by
      // the build's own step.
      appendFileSync(join(root, "skurrow-tables.js"), "\n// the next build\n");
      const written = spawnSync("cmake", [`-DWEB_DIR=${root}`, `-DTEMPLATE=${join(SOURCE_DIR, "web/service-worker.js")}`,
                                          "-P", join(SOURCE_DIR, "web/worker.cmake")], { encoding: "utf8" });
      check(written.status === 0, `worker.cmake failed: ${written.stderr}`);
      const before = await cacheNames(page);
      ({ server } = await serve(root, port));
      await page.goto(url + "?seed=1", { waitUntil: "load" });
      check(await waitDone(page) === "ready", "the page did not start");
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await page.waitForFunction(() => document.body.dataset.update === "ready", { timeout: 30000 });
      check(await page.$eval("#update", (bar) => bar.classList.contains("shown")), "the player was not told");
      check((await cacheNames(page)).includes(before[0]), "the old cache went before the player said so");
      await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click('#update [data-answer="reload"]')]);
      check(await waitDone(page) === "ready", "the page did not start on the new version");
      // The old cache goes as the new version takes charge.
      await page.waitForFunction((old) => caches.keys().then((names) => names.length === 1 && names[0] !== old),
                                 { timeout: 10000 }, before[0]).catch(() => {});
      const after = await cacheNames(page);
      check(after.length === 1 && after[0] !== before[0], `the caches are ${after.join(", ")} (before: ${before})`);
      stopServer();
      const tables = await page.evaluate(() => fetch("skurrow-tables.js").then((r) => r.text()));
      check(tables.includes("the next build"), "the new cache holds the old file");
    }
  });
} finally {
  await close();
  stopServer();
  rmSync(root, { recursive: true, force: true });
}
