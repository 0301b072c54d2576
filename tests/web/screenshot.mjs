// The README's phone picture: the page as a 360 x 740 phone with touch shows
// it, a game of Grass a few seconds in. Not a test.
//   node screenshot.mjs <wasm build's web dir> <out.png>
import { launch, serve, openPage } from "./harness.mjs";

const [webDir, out] = process.argv.slice(2);
const { server, url } = await serve(webDir);
const { browser, close } = await launch();
try {
  const page = await openPage(browser, url, "seed=3",
                              { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.evaluate(() => document.querySelector('.item[data-command="210"]').click());
  await page.waitForFunction(() => document.body.dataset.idle === "0", { timeout: 5000 });
  await page.keyboard.press("1");
  await new Promise((resolve) => setTimeout(resolve, 6000));
  await page.screenshot({ path: out });
} finally {
  await close();
  server.close();
}
