// The browser build played in the system's Chromium with real touch events, from a plain static
// server: the first frame, the menu's Play, a mower's drag, the whole game through the page's
// driver, progress kept over a reload, and a start with no network.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { colours, decodePng, frames, gameStarted, launch, ok, openGame, phone, serve, toPage, touch } from "./support.js";

const SCRIPT = new URL("../../assets/scripts/full-game.txt", import.meta.url);
const ROAD = ["1Mainmenu", "5Selection", "Ground", "5Selection", "Cleaning", "5Selection", "Repairing",
              "Decoration", "5Selection", "Delivery", "5Selection", "1Mainmenu"];

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test("the page loads from a static server and its first frame is drawn", async () => {
  const context = await phone(browser);
  const page = await context.newPage();
  const messages = await openGame(page, server.url);
  await page.waitForTimeout(500);  // a few frames of the splash
  const shot = decodePng(await page.screenshot());
  assert.ok(colours(shot) > 20, `the first frames show a picture, not a blank page (${colours(shot)} colours)`);
  assert.deepEqual(messages.filter((m) => /^error: |page error/.test(m)), []);
  await context.close();
});

test("a touch on Play opens the level select", async () => {
  const context = await phone(browser);
  const page = await context.newPage();
  await openGame(page, server.url);
  // The splash pops its words, then the menu flies in (as the whole-game script waits).
  await page.waitForTimeout(7500);
  assert.equal((await ok(page, "scene")).scene, "1Mainmenu");
  const play = await toPage(page, -0.4, -1.58);
  await page.touchscreen.tap(play.x, play.y);
  await page.waitForFunction(() => window.playground.command("scene").scene === "5Selection", null, { timeout: 10000 });
  await context.close();
});

test("a mower follows a finger dragged down its lane", async () => {
  const context = await phone(browser);
  const page = await context.newPage();
  await openGame(page, server.url, { automation: true });
  await ok(page, "load Ground");
  const mower = "Mowers/CuttingMachine";
  let ready = false;
  for (let i = 0; i < 60 && !ready; ++i) {
    await ok(page, "step 10");
    ready = ((await ok(page, `obj "${mower}"`)).components || []).includes("GroundDrag");
  }
  assert.ok(ready, "the first mower arrives and can be dragged");
  await ok(page, "step");
  const [x0, y0] = (await ok(page, `obj "${mower}"`)).pos;
  const finger = await touch(page);
  await finger.down(await toPage(page, x0, y0));
  await frames(page);
  await ok(page, "step");
  for (let k = 1; k <= 8; ++k) {
    await finger.move(await toPage(page, x0 + (-6.5 - x0) * k / 8, y0));
    await frames(page);
    await ok(page, "step 2");
  }
  const [x1, y1] = (await ok(page, `obj "${mower}"`)).pos;
  await finger.up();
  assert.ok(x0 - x1 > 4, `the mower went down its lane with the finger: from x ${x0} to ${x1}`);
  assert.ok(Math.abs(y1 - y0) < 0.01, `and stayed on its lane: y ${y0} to ${y1}`);
  await context.close();
});

test("the whole game plays through the page's driver, and its progress survives a reload and a start offline", async () => {
  const context = await phone(browser);
  const page = await context.newPage();
  await openGame(page, server.url, { automation: true });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const lines = readFileSync(SCRIPT, "utf8").split("\n").filter((l) => l && !l.startsWith("#"));
  const run = await page.evaluate((script) => {
    const failures = [], road = [];
    for (const line of script) {
      const answer = window.playground.command(line);
      if (!answer.ok) failures.push(`${line}: ${JSON.stringify(answer)}`);
      const scene = window.playground.command("scene").scene;
      if (road[road.length - 1] !== scene) road.push(scene);
    }
    const errors = window.playground.command("log").lines.filter((l) => l.startsWith("error: "));
    return { failures, road, errors };
  }, lines);
  assert.deepEqual(run.failures, [], "every answer is ok");
  assert.deepEqual(run.road, ROAD);
  assert.deepEqual(run.errors, []);
  // Every level finished: the progress the game keeps is well past its start.
  const lock = (await ok(page, "pref Lock")).value;
  assert.ok(lock >= 2, `the levels finished are kept in "Lock": ${lock}`);
  // Stored to IndexedDB after the writes, a frame or two later.
  await page.waitForFunction(() => Module.playgroundStores > 0 && !Module.playgroundPage.storage.busy);

  await page.reload();
  await gameStarted(page);
  assert.equal((await ok(page, "pref Lock")).value, lock, "the progress is kept over a reload");

  await context.setOffline(true);
  await server.close();
  const offline = await context.newPage();
  await openGame(offline, server.url);
  assert.equal((await ok(offline, "pref Lock")).value, lock, "with no network the game starts, progress and all");
  const shot = decodePng(await offline.screenshot());
  assert.ok(colours(shot) > 20, "and draws");
  await context.close();
  server = await serve();  // for the tests after this one
});
