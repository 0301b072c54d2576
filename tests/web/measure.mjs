// Measures the page against the desktop in one run, for the README's
// performance table (a measurement, not a test: nothing here passes or
// fails on a time):
//   - page weight: .wasm + .js gzipped, and the data file (raw and gzipped);
//   - first picture: the page's own performance.now() when the canvas first
//     shows the title screen, in headless Chromium, median of five loads;
//   - first picture offline: the same, started cold (a new page) from the
//     worker's cache with the server gone, median of five;
//   - a tick on the benchmarks' heavy state in the page, against the native
//     bench_tick's BM_Tick on the same state, and their ratio.
// Usage: node measure.mjs <wasm build's web dir> <native bench_tick>
import { mkdtempSync, readFileSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { spawnSync } from "node:child_process";
import { launch, serve, openPage } from "./harness.mjs";

const [webDir, nativeBench] = process.argv.slice(2);
const kb = (bytes) => (bytes / 1024).toFixed(1) + " KB";
const gz = (file) => gzipSync(readFileSync(join(webDir, file)), { level: 9 }).length;
const size = (file) => readFileSync(join(webDir, file)).length;
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

console.log(`skurrow.wasm ${kb(size("skurrow.wasm"))}, gzipped ${kb(gz("skurrow.wasm"))}`);
console.log(`skurrow.js   ${kb(size("skurrow.js"))}, gzipped ${kb(gz("skurrow.js"))}`);
console.log(`code gzipped ${kb(gz("skurrow.wasm") + gz("skurrow.js"))}`);
console.log(`data file    ${kb(size("skurrow-data.bin"))}, gzipped ${kb(gz("skurrow-data.bin"))}`);
const sounds = readdirSync(join(webDir, "sounds"));
const soundBytes = sounds.reduce((sum, name) => sum + size(join("sounds", name)), 0);
const soundGz = sounds.reduce((sum, name) => sum + gz(join("sounds", name)), 0);
console.log(`sounds (${sounds.length}) ${kb(soundBytes)}, gzipped ${kb(soundGz)}`);

const { server, url } = await serve(webDir);
const { browser, close } = await launch();
try {
  const first = [];
  for (let i = 0; i < 5; ++i) {
    const page = await openPage(browser, url, "seed=1");
    first.push(Number(await page.evaluate(() => document.body.dataset.firstPicture)));
    await page.browserContext().close();
  }
  console.log(`first picture ${median(first).toFixed(0)} ms after the page's start (of ${first.map((t) => t.toFixed(0)).join(", ")})`);

  // Offline: one visit fills the cache, then the server goes and new pages
  // start from the cache alone.
  const offlineServer = await serve(webDir);
  const offlineContext = await browser.createBrowserContext();
  const visit = await offlineContext.newPage();
  await visit.goto(offlineServer.url + "?seed=1", { waitUntil: "load" });
  await visit.waitForFunction(() => document.body.dataset.offline === "ready" && navigator.serviceWorker.controller,
                              { timeout: 60000 });
  await visit.close();
  offlineServer.server.close();
  offlineServer.server.closeAllConnections();
  const cold = [];
  for (let i = 0; i < 5; ++i) {
    const page = await offlineContext.newPage();
    await page.goto(offlineServer.url + "?seed=1", { waitUntil: "load" });
    await page.waitForFunction(() => document.body.dataset.firstPicture !== undefined, { timeout: 60000 });
    cold.push(Number(await page.evaluate(() => document.body.dataset.firstPicture)));
    await page.close();
  }
  await offlineContext.close();
  console.log(`first picture offline ${median(cold).toFixed(0)} ms, cold from the cache (of ${cold.map((t) => t.toFixed(0)).join(", ")})`);

  // Page and native in turn, five rounds, so that a busy spell of the
  // machine falls on both; wall time on both sides.
  const scaleToMs = { ns: 1e-6, us: 1e-3, ms: 1 };
  const out = join(mkdtempSync(join(tmpdir(), "skurrow-bench-")), "tick.json");
  const pageTicks = [];
  const nativeTicks = [];
  for (let round = 0; round < 5; ++round) {
    const page = await openPage(browser, url, "bench=2000");
    pageTicks.push(Number((await page.evaluate(() => document.getElementById("census").textContent)).split("=")[1]));
    await page.browserContext().close();
    spawnSync(nativeBench, ["--benchmark_filter=BM_Tick$", `--benchmark_out=${out}`, "--benchmark_out_format=json"],
              { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
    // bench_tick repeats itself and reports a median of its own.
    const runs = JSON.parse(readFileSync(out, "utf8")).benchmarks;
    const run = runs.find((b) => b.aggregate_name === "median") || runs.find((b) => b.run_type === "iteration");
    nativeTicks.push(run.real_time * scaleToMs[run.time_unit]);
  }
  const ratios = pageTicks.map((ms, i) => ms / nativeTicks[i]);
  console.log(`tick on the heavy state: page ${median(pageTicks).toFixed(3)} ms, native ${median(nativeTicks).toFixed(3)} ms, ` +
              `ratio ${median(ratios).toFixed(2)} (rounds ${ratios.map((r) => r.toFixed(2)).join(", ")})`);
} finally {
  await close();
  server.close();
}
