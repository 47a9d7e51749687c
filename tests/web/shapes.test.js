// Phone shapes: at 19.5:9 and at 4:3 the game's 3:2 picture is letterboxed, the bars are one
// plain colour, and a touch in a bar reaches nothing, not even a button waiting there to slide
// in, while a touch on the picture does.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { colours, decodePng, frames, launch, ok, openGame, phone, serve, toPage, touch } from "./support.js";

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function tap(page, finger, p) {
  await finger.down(p);
  await frames(page);
  await ok(page, "wait 0.08");
  await finger.up();
  await frames(page);
  await ok(page, "wait 0.5");
}

// Shown, enabled buttons whose centre is off the 15 x 10 picture but inside the page.
async function parkedInBars(page) {
  const { width, height } = page.viewportSize();
  const found = [];
  for (const o of (await ok(page, "tree")).objects) {
    const a = await ok(page, `obj "${o.path}"`);
    if (!a.active || !(a.enabled || {}).TouchButton) continue;
    const [x, y] = a.pos;
    const p = await toPage(page, x, y);
    if ((Math.abs(x) > 7.5 || Math.abs(y) > 5) && p.x > 2 && p.x < width - 2 && p.y > 2 && p.y < height - 2)
      found.push({ path: o.path, at: p });
  }
  return found;
}

const SHAPES = [
  { name: "19.5:9", width: 780, height: 360, bar: "side" },
  { name: "4:3", width: 800, height: 600, bar: "top and bottom" },
];

for (const shape of SHAPES) {
  test(`at ${shape.name} the picture is letterboxed and a touch in a bar reaches nothing`, async () => {
    const context = await phone(browser, shape.width, shape.height);
    const page = await context.newPage();
    await openGame(page, server.url, { automation: true });
    const finger = await touch(page);
    const w = Math.min(shape.width, shape.height * 1.5), h = w / 1.5;
    const left = (shape.width - w) / 2, top = (shape.height - h) / 2;

    // The menu, and its exit dialog's Yes waiting beside the picture: pressed there it quit.
    await ok(page, "wait 7");
    await frames(page);
    const shot = decodePng(await page.screenshot());
    const scale = shot.width / shape.width;
    const inBar = shape.bar === "side" ? { x: left / 2, y: shape.height / 2 } : { x: shape.width / 2, y: top / 2 };
    assert.deepEqual(shot.pixel(Math.floor(inBar.x * scale), Math.floor(inBar.y * scale)), shot.pixel(1, 1),
                     "the bar is one plain colour from the corner in");
    assert.ok(colours(shot) > 20, "the picture is drawn");
    const parked = await parkedInBars(page);
    if (shape.bar === "side") assert.ok(parked.some((b) => b.path === "ExitDialog/Yes"), JSON.stringify(parked));
    for (const b of parked) {
      await tap(page, finger, b.at);
      assert.ok(!(await page.evaluate(() => Module.playgroundOver)), `${b.path} in the bar quit nothing`);
      assert.equal((await ok(page, "scene")).scene, "1Mainmenu", `${b.path} in the bar did nothing`);
    }

    // To the level select, past its ad, as the whole-game script goes.
    for (const line of ["press -0.4 -1.58", "wait 0.08", "release", "wait 0.47", "wait 1.97",
                        "press 6.15 3.8", "wait 0.08", "release", "wait 2.14"])
      await ok(page, line);
    assert.equal((await ok(page, "scene")).scene, "5Selection");
    // The lawn's button, and the point in the bar beside it (or below it).
    const button = await toPage(page, -4.4, 0.2);
    const bar = shape.bar === "side" ? { x: left / 2, y: button.y } : { x: button.x, y: shape.height - top / 2 };
    await tap(page, finger, bar);
    await ok(page, "wait 1");
    assert.equal((await ok(page, "scene")).scene, "5Selection", "a touch in the bar does nothing");
    await tap(page, finger, button);
    await ok(page, "wait 2");
    assert.equal((await ok(page, "scene")).scene, "Ground", "the same touch on the picture opens the lawn");
    await context.close();
  });
}
