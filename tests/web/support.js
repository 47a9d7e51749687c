// What the browser tests share: a plain static server over the built site, the system's
// Chromium driven by playwright-core, the game's world units on the page, and PNG pixels.
import { createServer } from "node:http";
import { execFileSync } from "node:child_process";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { chromium } from "playwright-core";

export const SITE = resolve(process.env.PLAYGROUND_WEB_SITE || new URL("../../build/web", import.meta.url).pathname);

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
};

// Files as they are, no special headers: what any static host does.
export async function serve(root = SITE) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    let file = join(root, path);
    try {
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const body = await readFile(file);
      res.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, close: () => new Promise((ok) => { server.closeAllConnections(); server.close(ok); }) };
}

export function chromiumPath() {
  if (process.env.PLAYGROUND_CHROMIUM) return process.env.PLAYGROUND_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error("no Chromium on PATH (set PLAYGROUND_CHROMIUM)");
}

// The network here is closed: Chromium must not try to reach its own services.
export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
           "--disable-quic", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=user-gesture-required"],
  });
}

// A touch screen in landscape, two device pixels to the CSS pixel; 3:2 unless asked, the shape
// the game's scripts were recorded at.
export function phone(browser, width = 960, height = 640, extra = {}) {
  return browser.newContext({ viewport: { width, height }, deviceScaleFactor: 2, hasTouch: true, isMobile: true, ...extra });
}

export async function openGame(page, url, { automation = false } = {}) {
  const messages = [];
  page.on("console", (m) => messages.push(m.text()));
  page.on("pageerror", (e) => messages.push("page error: " + e.message));
  await page.goto(url + (automation ? "?automation" : ""));
  await gameStarted(page, messages);
  return messages;
}

// Waits for the game's first frame on the page as loaded now.
export async function gameStarted(page, messages = []) {
  await page.waitForFunction(() => window.Module && (Module.playgroundFirstFrame || Module.playgroundFailed), null,
                             { timeout: 60000 });
  const failed = await page.evaluate(() => Module.playgroundFailed);
  if (failed) throw new Error(`the game did not start (status ${failed}):\n${messages.join("\n")}`);
}

export function command(page, line) {
  return page.evaluate((l) => window.playground.command(l), line);
}

export async function ok(page, line) {
  const answer = await command(page, line);
  if (!answer.ok) throw new Error(`${line}: ${JSON.stringify(answer)}`);
  return answer;
}

// The camera's 15 x 10 world units (origin in the middle, y up), letterboxed at 3:2 in the page.
export async function toPage(page, x, y) {
  const { width, height } = page.viewportSize();
  const w = Math.min(width, height * 1.5), h = w / 1.5;
  return { x: (width - w) / 2 + (x / 15 + 0.5) * w, y: (height - h) / 2 + (0.5 - y / 10) * h };
}

// Real touch events, through the browser's input pipeline.
export async function touch(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    down: (p) => send("touchStart", [{ x: p.x, y: p.y, id: 1 }]),
    move: (p) => send("touchMove", [{ x: p.x, y: p.y, id: 1 }]),
    up: () => send("touchEnd", []),
  };
}

// Two animation frames: what the page queued has reached the game.
export function frames(page) {
  return page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
}

// RGBA rows of an 8-bit RGB or RGBA PNG, as screenshots are.
export function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos), type = buffer.toString("ascii", pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("only 8-bit, non-interlaced PNGs");
      channels = { 2: 3, 6: 4 }[data[9]];
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      row[i] = (line[i] + predictor) & 255;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = row[x * channels];
      out[(y * width + x) * 4 + 1] = row[x * channels + 1];
      out[(y * width + x) * 4 + 2] = row[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    [prev, row] = [row, prev];
  }
  return { width, height, pixel: (x, y) => Array.from(out.subarray((y * width + x) * 4, (y * width + x) * 4 + 4)) };
}

// How many distinct colours (to 4 bits a channel) a picture has in a grid of samples.
export function colours(png, step = 8) {
  const seen = new Set();
  for (let y = 0; y < png.height; y += step)
    for (let x = 0; x < png.width; x += step) seen.add(png.pixel(x, y).slice(0, 3).map((v) => v >> 4).join(","));
  return seen.size;
}
