// The web section of make bench (scripts/web_bench.py runs it): the browser build beside a bare
// SDL2 page drawing one sprite, in the system's headless Chromium. Prints one JSON object.
//   node bench.js SITE BARE_SITE RUNS SCRIPT
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launch, serve } from "./support.js";

const [site, bare, runsText, scriptPath] = process.argv.slice(2);
const runs = Number(runsText || 3);

// What a host sends for the first screen: every file the page fetches, gzip -9 as served.
function download(root, files) {
  let raw = 0, gz = 0;
  for (const f of files) {
    const body = readFileSync(join(root, f));
    raw += body.length;
    gz += gzipSync(body, { level: 9 }).length;
  }
  return { raw_mb: raw / 1e6, gzip_mb: gz / 1e6 };
}

async function firstFrame(browser, url) {
  const times = [], memory = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 1200, height: 800 }, serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.playgroundFirstFrame, null, { timeout: 60000 });
    times.push(await page.evaluate(() => Module.playgroundFirstFrame));
    await page.waitForTimeout(1000);
    memory.push(await page.evaluate(() => ({ wasm: Module.HEAP8.length / 1048576, js: performance.memory.usedJSHeapSize / 1048576 })));
    await context.close();
  }
  times.sort((a, b) => a - b);
  return { first_frame_ms: times[Math.floor(times.length / 2)], all_ms: times, memory: memory[0] };
}

// The whole-game script in real time: its waits are waited on the wall clock while the page
// plays on its animation frames; every frame's start is stamped in the page.
async function wholeGame(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1200, height: 800 }, serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.playgroundFirstFrame, null, { timeout: 60000 });
  const lines = readFileSync(scriptPath, "utf8").split("\n").filter((l) => l && !l.startsWith("#"));
  const result = await page.evaluate(async (script) => {
    const stamps = [];
    let on = true;
    const tick = (t) => { stamps.push(t); if (on) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    const start = performance.now();
    let due = 0, failures = 0;
    const road = [];
    for (const line of script) {
      const [word, value] = line.split(" ");
      if (word === "wait") {
        due += Number(value) * 1000;
        const left = start + due - performance.now();
        if (left > 0) await new Promise((ok) => setTimeout(ok, left));
        continue;
      }
      if (!window.playground.command(line).ok) ++failures;
      const scene = window.playground.command("scene").scene;
      if (road[road.length - 1] !== scene) road.push(scene);
    }
    on = false;
    const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
    return { stamps: stamps.length, gaps, failures, road, seconds: (performance.now() - start) / 1000,
             long: Module.playgroundLongFrames || [], wasm: Module.HEAP8.length / 1048576,
             js: performance.memory.usedJSHeapSize / 1048576 };
  }, lines);
  await context.close();
  const over = (limit) => result.gaps.filter((g) => g > limit).length;
  const own = result.long.map(([, ms]) => ms);
  return {
    seconds: result.seconds, frames: result.stamps, failures: result.failures, road: result.road,
    max_gap_ms: Math.max(...result.gaps), gaps_over_50: over(50), gaps_over_25: over(25),
    own_max_ms: own.length ? Math.max(...own) : 0, own_over_50: own.filter((ms) => ms > 50).length,
    own_over_16: own.length, worst_own: result.long.sort((a, b) => b[1] - a[1]).slice(0, 5),
    wasm_mb: result.wasm, js_mb: result.js,
  };
}

const files = (root) => readdirSync(root).filter((f) => !f.endsWith(".map"));
const server = await serve(site), bareServer = await serve(bare);
const browser = await launch();
try {
  const out = {
    download: download(site, files(site)), bare_download: download(bare, files(bare)),
    game: await firstFrame(browser, server.url), bare: await firstFrame(browser, bareServer.url),
  };
  out.play = await wholeGame(browser, server.url);
  console.log(JSON.stringify(out));
} finally {
  await browser.close();
  await server.close();
  await bareServer.close();
}
