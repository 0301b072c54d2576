// The page takes its parameters as the desktop takes the options of the
// same names: a value the command line refuses is refused by the page with
// the same line and exit code 2, and nothing is played; a value it takes
// plays the same game.
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, serve, headlessRun, runCases, testPack, NATIVE_BIN, NATIVE_DATA, WEB_DIR } from "./harness.mjs";

// The desktop's headless run with these options (a script given as its
// text): its exit code, census and the line it refused them with.
function desktopRun(parameters) {
  const data = mkdtempSync(join(tmpdir(), "skurrow-native-"));
  for (const name of readdirSync(NATIVE_DATA)) {
    if (/^level(\d\.bmp|\.lvl)$/.test(name)) {
      copyFileSync(join(NATIVE_DATA, name), join(data, name));
    }
  }
  const args = ["--headless", "--data-dir", data];
  for (const [name, value] of Object.entries(parameters)) {
    if (name === "script" || name === "levels") {
      // The page's pack is its text; the desktop's, a file.
      const file = join(data, name === "script" ? "script.txt" : "levels.pack");
      writeFileSync(file, value);
      args.push("--" + name, file);
    } else if (name === "census" || name === "autoplay") {
      if (value === "1") args.push("--" + name);
    } else {
      args.push("--" + name, value);
    }
  }
  const run = spawnSync(NATIVE_BIN, args, { encoding: "utf8", env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
  rmSync(data, { recursive: true, force: true });
  return { code: run.status, census: run.stdout, errors: run.stderr };
}

// What follows "skurrow: " (and, for a script or a pack, its name) on the
// line.
function refusal(text) {
  const line = text.split("\n").find((l) => l.startsWith("skurrow: ")) || "";
  return line.replace(/^skurrow: /, "").replace(/^(script|\S*script\.txt|levels|\S*levels\.pack): /, "");
}

// A replay of a game aborted at once, with its client and without.
const REPLAY = "# skurrow replay 1\n# seed 1\n1 start grass\n5 abort\n5 answer yes\n5 end\n";
const CLIENT_REPLAY = "# skurrow replay 1\n# seed 1\n# client 240 294 26\n1 start grass\n5 end\n";
const PACK = testPack();
// The ID the desktop names the pack's table by, for a replay recorded on it.
const PACK_ID = (() => {
  const data = mkdtempSync(join(tmpdir(), "skurrow-native-"));
  copyFileSync(join(NATIVE_DATA, "level.lvl"), join(data, "level.lvl"));
  writeFileSync(join(data, "levels.pack"), PACK);
  spawnSync(NATIVE_BIN, ["--headless", "--data-dir", data, "--levels", join(data, "levels.pack"), "--ticks", "1"],
            { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
  const table = readdirSync(data).find((name) => /^skurrow-[0-9a-f]{16}\.dat$/.test(name)) || "skurrow-?.dat";
  rmSync(data, { recursive: true, force: true });
  return table.slice("skurrow-".length, -".dat".length);
})();

const refused = [
  { name: "a seed that is no number", parameters: { seed: "abc", ticks: "5" } },
  { name: "a negative seed", parameters: { seed: "-1", ticks: "5" } },
  { name: "a seed past 32 bits", parameters: { seed: "4294967296", ticks: "5" } },
  { name: "a seed with a sign", parameters: { seed: "+5", ticks: "5" } },
  { name: "a set past Hell", parameters: { set: "9", ticks: "5" } },
  { name: "an empty set", parameters: { set: "", ticks: "5" } },
  { name: "ticks as a double", parameters: { ticks: "1e3" } },
  { name: "negative ticks", parameters: { ticks: "-5" } },
  { name: "ticks past 64 bits", parameters: { ticks: "9223372036854775808" } },
  { name: "a screen of one pixel", parameters: { ticks: "5", screen: "1x27" } },
  { name: "a screen too narrow for the panel", parameters: { ticks: "5", screen: "239x320" } },
  { name: "a screen that is no size", parameters: { ticks: "5", screen: "big" } },
  { name: "a script cut by a NUL", parameters: { ticks: "5", script: "1 pause\u0000 junk\n" } },
  { name: "a NUL in a comment", parameters: { ticks: "5", script: "# a\u0000b\n3 select gas\n" } },
  { name: "a replay too small for the picture",
    parameters: { ticks: "5", script: "# skurrow replay 1\n# seed 1\n# client 640 640 1000\n1 end\n" } },
  { name: "an option neither knows", parameters: { ticks: "5", bogus: "1" } },
  // What would change a replayed game, each named, in one order.
  { name: "a set and a seed beside a replay", parameters: { ticks: "5", set: "1", seed: "5", script: REPLAY } },
  { name: "a level beside a replay", parameters: { ticks: "5", level: "3", script: REPLAY } },
  { name: "the computer player beside a replay", parameters: { ticks: "5", autoplay: "1", script: REPLAY } },
  { name: "a bad seed beside a replay", parameters: { ticks: "5", seed: "abc", script: REPLAY } },
  { name: "a screen beside a replay of its own client",
    parameters: { ticks: "5", screen: "240x320", script: CLIENT_REPLAY } },
  { name: "a replay without its seed", parameters: { ticks: "5", script: "# skurrow replay 1\n1 start grass\n2 end\n" } },
  { name: "a replay of a pack not given",
    parameters: { ticks: "5", script: "# skurrow replay 1\n# seed 1\n# levels 0123456789abcdef\n1 end\n" } },
  // A damaged pack, named with its maze and line.
  { name: "a pack with a gap in a wall ring", parameters: { ticks: "5", levels: testPack({ broken: 2 }) } },
  { name: "a pack of another layout", parameters: { ticks: "5", levels: PACK.replace("pack 1", "pack 2") } },
  { name: "a pack with a cell no maze has", parameters: { ticks: "5", levels: PACK.replace("#.", "#x") } },
  { name: "a pack that is no pack", parameters: { ticks: "5", levels: "" } },
];
const played = [
  // A run to the largest tick number, held between its two lines.
  { name: "the largest tick count", parameters: { ticks: "9223372036854775807", census: "1",
                                                   script: "1 pause\n9223372036854775807 pause\n" } },
  { name: "the largest seed in Hell", parameters: { seed: "4294967295", set: "3", ticks: "40", census: "1" } },
  // The mazes of the pack, each level with its own settings: long enough
  // for the rats to breed as the pack's rooms let them, not as the shipped
  // mazes would.
  { name: "a level pack's first maze", parameters: { seed: "7", ticks: "300", census: "1", levels: PACK } },
  { name: "a level pack in Ice", parameters: { seed: "7", set: "2", ticks: "300", census: "1", levels: PACK } },
  { name: "a replay recorded on the pack given", parameters: { ticks: "250", census: "1", levels: PACK,
    script: `# skurrow replay 1\n# seed 7\n# levels ${PACK_ID}\n1 start grass\n300 end\n` } },
  { name: "a screen beside a replay of no client", parameters: { ticks: "8", census: "1", screen: "240x320",
                                                                  script: REPLAY } },
];

const { server, url } = await serve(WEB_DIR);
const { browser, close } = await launch();
try {
  await runCases(refused, async (c) => {
    const desktop = desktopRun(c.parameters);
    const page = await headlessRun(browser, url, c.parameters);
    if (desktop.code !== 2 || refusal(desktop.errors) === "") {
      throw new Error(`the desktop did not refuse it: exit ${desktop.code}, ${desktop.errors}`);
    }
    if (page.done !== "2" || page.census !== "") {
      throw new Error(`the page played it: done=${page.done} ${page.notices}`);
    }
    if (refusal(page.notices) !== refusal(desktop.errors)) {
      throw new Error(`the page says "${refusal(page.notices)}", the desktop "${refusal(desktop.errors)}"`);
    }
  });
  await runCases(played, async (c) => {
    const desktop = desktopRun(c.parameters);
    const page = await headlessRun(browser, url, c.parameters);
    if (desktop.code !== 0 || desktop.census === "") {
      throw new Error(`the desktop run failed: exit ${desktop.code}, ${desktop.errors}`);
    }
    if (page.done !== "0" || page.census !== desktop.census) {
      throw new Error(`the page's run differs: done=${page.done} ${page.notices}`);
    }
    if (c.parameters.levels !== undefined) {
      const { levels, ...shipped } = c.parameters;
      if (desktopRun(shipped).census === desktop.census) throw new Error("the shipped mazes play alike");
    }
  });
  // Census and frame are the page's way of saying --census and
  // --dump-frame: on or off, nothing else.
  const flag = await headlessRun(browser, url, { ticks: "5", census: "yes" });
  if (flag.done !== "2" || !flag.notices.includes("bad value 'yes' for census (expected 0 or 1)")) {
    throw new Error(`census=yes was taken: done=${flag.done} ${flag.notices}`);
  }
} finally {
  await close();
  server.close();
}
