// The page's headless mode plays the desktop's game byte for byte: the same
// census lines and exit code for every set and several seeds, on both the
// largest client and the device's, and for the project's scripts (one of
// them clears a level).
import { launch, serve, headlessRun, nativeRun, pageParameters, runCases, scriptText, WEB_DIR } from "./harness.mjs";

const cases = [];
for (const set of [0, 1, 2, 3]) {
  for (const seed of [1, 2, 5]) {
    cases.push({ name: `set ${set} seed ${seed}`, set, seed, ticks: 4000 });
  }
}
cases.push({ name: "device screen", set: 1, seed: 7, ticks: 777, screen: "240x320" });
cases.push({ name: "clear_grass.txt", set: 0, seed: 3, ticks: 2400, script: scriptText("clear_grass.txt"),
             mustShow: "cleared " });
cases.push({ name: "bomb_blast.txt", set: 0, seed: 3, ticks: 2400, script: scriptText("bomb_blast.txt") });
// Random play: selections, taps anywhere in the world (walls, tunnels and
// beyond its edge too) and pauses, from a fixed seed so that a failure can
// be run again.
function randomScript(seed, lines) {
  let state = seed;
  const next = (n) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 8) % n;
  };
  const kinds = ["bomb", "gas", "nuclear", "poison", "male", "female", "stop", "killer"];
  let text = "";
  let event = 1;
  for (let i = 0; i < lines; ++i) {
    event += 1 + next(12);
    const roll = next(20);
    if (roll < 6) text += `${event} select ${kinds[next(8)]}\n`;
    else if (roll < 19) text += `${event} tap ${next(700) - 30} ${next(700) - 30}\n`;
    else text += `${event} pause\n${event + 1 + next(5)} pause\n`;
  }
  return text;
}
for (const seed of [11, 12, 13]) {
  cases.push({ name: `random script ${seed}`, set: seed % 4, seed, ticks: 1600, script: randomScript(seed, 120) });
}
cases.push({ name: "random script on the device screen", set: 1, seed: 14, ticks: 1600, screen: "240x320",
             script: randomScript(14, 120) });
cases.push({ name: "a script the game refuses", set: 0, seed: 1, ticks: 10, script: "5 dance\n", refused: true });

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();
try {
  await runCases(cases, async (c) => {
    const options = { ...c, census: true };
    const page = await headlessRun(browser, url, pageParameters(options));
    if (c.refused) {
      // The desktop refuses a bad script before it starts; the page says
      // which line is wrong and plays nothing.
      if (page.done === "0" || page.census !== "" || !/line 1/.test(page.notices)) {
        throw new Error(`the page played a bad script: done=${page.done} ${page.notices}`);
      }
      return;
    }
    const native = nativeRun(options);
    if (native.code !== 0 || native.census === "") {
      throw new Error(`the native run failed (exit ${native.code})`);
    }
    if (String(native.code) !== page.done) {
      throw new Error(`exit code ${page.done}, native ${native.code}`);
    }
    if (page.census !== native.census) {
      const a = page.census.split("\n");
      const b = native.census.split("\n");
      let line = 0;
      while (line < a.length && a[line] === b[line]) ++line;
      throw new Error(`census differs at line ${line + 1}: page "${a[line]}", native "${b[line]}"`);
    }
    if (c.mustShow && !native.census.includes(c.mustShow)) {
      throw new Error(`the run never shows "${c.mustShow}"`);
    }
  });
} finally {
  await close();
  server.close();
}
