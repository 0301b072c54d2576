// A data file that is missing or damaged stops the page with a line saying
// so, never a thrown error or a game drawn from half a file.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launch, serve, runCases, WEB_DIR } from "./harness.mjs";

const good = readFileSync(join(WEB_DIR, "skurrow-data.bin"));
// Where an entry's bytes start in the good file.
function entryAt(name) {
  let at = 12;
  for (;;) {
    const nameSize = good.readUInt32LE(at);
    const entryName = good.toString("latin1", at + 4, at + 4 + nameSize);
    at += 4 + nameSize;
    if (entryName === name) return at + 4;
    at += 4 + good.readUInt32LE(at);
  }
}
const withByte = (at, value) => {
  const bytes = Buffer.from(good);
  bytes[at] = value;
  return bytes;
};
const withWord = (at, value) => {
  const bytes = Buffer.from(good);
  bytes.writeUInt32LE(value, at);
  return bytes;
};
const cases = [
  { name: "missing", status: 404, body: Buffer.alloc(0) },
  { name: "empty", body: Buffer.alloc(0) },
  { name: "cut short", body: good.subarray(0, good.length - 1) },
  { name: "one byte too many", body: Buffer.concat([good, Buffer.from([0])]) },
  { name: "another format", body: Buffer.from("<html>not here</html>") },
  { name: "an entry longer than the file", body: withWord(12 + 4 + "glyphs".length, 0x7fffffff) },
  { name: "more entries than there are", body: withWord(8, 1000) },
  { name: "a glyph atlas of another kind", body: withByte(entryAt("glyphs"), 0x58) },
  { name: "a sheet of the wrong size", body: withWord(entryAt("sheet/RATS"), 81) },
  { name: "a maze byte that is no cell", body: withByte(entryAt("level.lvl") + 100, 0x7f) },
];

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();
try {
  await runCases(cases, async (c) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      if (request.url().endsWith("/skurrow-data.bin")) {
        request.respond({ status: c.status || 200, contentType: "application/octet-stream", body: c.body });
      } else {
        request.continue();
      }
    });
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => document.body.dataset.done !== undefined, { timeout: 30000 });
    const result = await page.evaluate(() => ({ done: document.body.dataset.done,
                                                said: document.getElementById("notices").textContent }));
    await context.close();
    if (errors.length > 0) throw new Error(`the page threw: ${errors.join("; ")}`);
    if (result.done !== "error" || !/skurrow-data\.bin/.test(result.said)) {
      throw new Error(`the page ended as "${result.done}" saying "${result.said}"`);
    }
  });
} finally {
  await close();
  server.close();
}
