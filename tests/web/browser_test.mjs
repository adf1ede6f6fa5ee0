// The browser build played in Debian's chromium, headless, through its DevTools protocol
// (over --remote-debugging-pipe: no browser download, no client library). The page is
// served from build/web/ on 127.0.0.1 and opened with ?test, which turns on its
// read-only probe (Module.snackfallProbe).
//
//   node tests/web/browser_test.mjs [--out DIR] [--keep]
//
// Plays a phone in landscape: the menu comes, the secret pays its coins (saved), the
// arcade button and Play start "Arcade1", the on-screen stick and the jump button are
// held with two fingers at once until the hero has moved and the food count changed.
// Then reloads and finds the coins kept, turns the phone to portrait and looks at the
// menu and the level again. Every screenshot is checked for content and kept in DIR.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const args = process.argv.slice(2);
const outDir = path.resolve(args.includes('--out') ? args[args.indexOf('--out') + 1] : path.join(root, 'build', 'web-test'));
const keep = args.includes('--keep');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const LANDSCAPE = { width: 844, height: 390 };
const PORTRAIT = { width: 390, height: 844 };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}
function fatal(message) {
  throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- DevTools protocol over the browser's pipe (fd 3 in, fd 4 out, NUL-separated JSON).
class Cdp {
  constructor(child) {
    this.out = child.stdio[3];
    this.pending = new Map();
    this.handlers = [];
    this.next = 0;
    let chunks = [];
    child.stdio[4].on('data', (data) => {
      let start = 0;
      for (let i = data.indexOf(0); i >= 0; i = data.indexOf(0, start)) {
        chunks.push(data.subarray(start, i));
        this.receive(JSON.parse(Buffer.concat(chunks).toString('utf8')));
        chunks = [];
        start = i + 1;
      }
      if (start < data.length) chunks.push(data.subarray(start));
    });
  }
  receive(message) {
    if (message.id !== undefined) {
      const p = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) p.reject(new Error(`${p.method}: ${message.error.message}`));
      else p.resolve(message.result);
    } else {
      for (const h of this.handlers) h(message);
    }
  }
  send(method, params = {}, sessionId = undefined) {
    const id = ++this.next;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.out.write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }
  on(handler) {
    this.handlers.push(handler);
  }
}

class Page {
  constructor(cdp, sessionId) {
    this.cdp = cdp;
    this.session = sessionId;
    this.errors = [];
  }
  send(method, params = {}) {
    return this.cdp.send(method, params, this.session);
  }
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) fatal(`in the page: ${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }
  // The probe's answer, or null before the game runs.
  async probe(query) {
    try {
      return await this.evalProbe(query);
    } catch (e) {
      // While the page reloads its old context is gone: no answer yet.
      if (/navigated|context|closed/i.test(e.message)) return null;
      throw e;
    }
  }
  evalProbe(query) {
    return this.eval(`window.Module && Module.snackfallProbe && Module.calledRun ? Module.snackfallProbe(${JSON.stringify(query)}) : null`);
  }
  async waitFor(what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    let last;
    while (Date.now() < end) {
      last = await test();
      if (last) return last;
      await sleep(100);
    }
    fatal(`timed out after ${seconds} s waiting for ${what}`);
  }
  async waitProbe(query, wanted, seconds = 30) {
    let seen = null;
    await this.waitFor(`${query} == ${JSON.stringify(wanted)}`, async () => {
      seen = await this.probe(query);
      return seen === wanted;
    }, seconds).catch((e) => fatal(`${e.message} (last answer ${JSON.stringify(seen)})`));
  }
  async rect(objectPath) {
    const answer = await this.probe(`rect ${objectPath}`);
    const n = (answer || '').split(' ').map(Number);
    if (n.length !== 4 || n.some(Number.isNaN)) fatal(`rect ${objectPath}: ${answer}`);
    return { x: n[0], y: n[1], w: n[2], h: n[3], cx: n[0] + n[2] / 2, cy: n[1] + n[3] / 2 };
  }
  // Touch points are canvas CSS pixels; the canvas fills the page from its top left.
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  async tap(objectPath) {
    const r = await this.rect(objectPath);
    await this.touch('touchStart', [{ x: r.cx, y: r.cy, id: 9 }]);
    await sleep(80);
    await this.touch('touchEnd', []);
    await sleep(150);
  }
  async setSize(size) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width: size.width, height: size.height, deviceScaleFactor: 1, mobile: true,
      screenOrientation: size.width > size.height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }
  async screenshot(name) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const file = path.join(outDir, `${name}.png`);
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    const look = lookAt(Buffer.from(data, 'base64'));
    check(look.colours >= 16 && look.lit >= 0.2,
          `screenshot ${name}.png shows a picture (${look.width}x${look.height}, ${look.colours} colours, ${(look.lit * 100).toFixed(0)}% not black)`);
    return look;
  }
}

// ---- A PNG decoded far enough to judge it: size, colours seen on a grid, share not black.
function lookAt(png) {
  let pos = 8;
  let width = 0, height = 0, bitDepth = 0, colourType = 0;
  const idat = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const type = png.toString('ascii', pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      bitDepth = body[8];
      colourType = body[9];
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + length;
  }
  if (bitDepth !== 8 || (colourType !== 2 && colourType !== 6)) fatal(`unexpected PNG format ${bitDepth}/${colourType}`);
  const bpp = colourType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? pixels[y * stride + x - bpp] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? pixels[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  const colours = new Set();
  let lit = 0, samples = 0;
  for (let y = 0; y < height; y += 4) {
    for (let x = 0; x < width; x += 4) {
      const i = y * stride + x * bpp;
      const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      colours.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
      if (r + g + b > 30) lit++;
      samples++;
    }
  }
  return { width, height, colours: colours.size, lit: lit / samples };
}

// ---- The server and the browser.
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts', 'web-serve.py'), '--port', '0', (process.env.SNACKFALL_WEB_DIR || path.join(root, 'build', 'web'))],
                         { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, SNACKFALL_SERVE_QUIET: '1' } });
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/(http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code}): ${text}`)));
  });
}

function startBrowser(profile) {
  const flags = [
    '--headless', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--enable-unsafe-swiftshader', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
    `--window-size=${LANDSCAPE.width},${LANDSCAPE.height}`,
  ];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const child = spawn(chromium, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  child.on('exit', (code) => { if (code) console.log(`chromium exited with ${code}\n${stderr.slice(-2000)}`); });
  return child;
}

async function openPage(cdp, url) {
  const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
  const page = new Page(cdp, sessionId);
  cdp.on((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      console.log(`  page: ${text}`);
      if (m.params.type === 'error') page.errors.push(text);
    } else if (m.method === 'Runtime.exceptionThrown') {
      const text = m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text;
      console.log(`  page exception: ${text}`);
      page.errors.push(text);
    }
  });
  await page.send('Runtime.enable');
  await page.send('Page.enable');
  await page.setSize(LANDSCAPE);
  await page.send('Page.navigate', { url });
  return page;
}

async function waitForMenu(page) {
  await page.waitFor('the game to start', () => page.probe('scene'), 60);
  await page.waitProbe('scene', 'Menu', 60);
  // A few frames, so that the menu has laid itself out and drawn.
  await sleep(1500);
}

async function play(page) {
  // Arcade: the arcade button opens the panel, Play starts the level.
  await page.tap('ArcadeButton');
  await page.waitFor('the Play button', async () => !((await page.probe('rect PlayButton')) ?? 'error').startsWith('error'), 10);
  await sleep(300);
  await page.tap('PlayButton');
  await page.waitProbe('scene', 'Arcade1', 20);
  await sleep(1000);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  if (!fs.existsSync(path.join(root, 'build', 'web', 'index.html'))) fatal('build/web/ has no page: run scripts/web build');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'snackfall-chromium-'));
  const { server, url } = await startServer();
  const browser = startBrowser(profile);
  const watchdog = setTimeout(() => { console.log('FAIL the browser test took longer than 5 minutes'); process.exit(1); }, 300000);
  try {
    const cdp = new Cdp(browser);
    const page = await openPage(cdp, `${url}?test`);

    // The menu, and a saved change: the secret pays 1000 coins once.
    await waitForMenu(page);
    check(true, 'the menu came');
    await page.screenshot('menu-landscape');
    check(await page.probe('text CoinText') === '300', `a fresh player has 300 coins (${await page.probe('text CoinText')})`);
    await page.tap('SecretButton');
    await page.waitProbe('store Coins', '1300', 10);
    check(true, 'the secret paid: 1300 coins in the store');
    await page.waitFor('the save to reach the browser storage',
                       () => page.eval('Module.snackfallPersisted > 0 && !Module.snackfallSaving'), 10);

    // The level, played with two fingers: the stick held to one side and the jump button.
    await play(page);
    check(true, 'Play started Arcade1');
    const stick = await page.rect('Canvas/PlayPanel/Joystick');
    const jump = await page.rect('Canvas/PlayPanel/JumpButton');
    const finger = (dx) => ({ x: stick.cx + dx * stick.w * 0.4, y: stick.cy, id: 1 });
    const jumpFinger = { x: jump.cx, y: jump.cy, id: 2 };
    // The hero's position, or null once it is gone (T-Rexes and dragons can end a run).
    const hero = async () => {
      const answer = (await page.probe('position Player')) ?? '';
      const at = answer.split(' ').map(Number);
      return at.length === 2 && !at.some(Number.isNaN) ? at : null;
    };
    const foodCount = async () => Number.parseInt(await page.probe('text Canvas/PlayPanel/FoodBox/FoodCount'), 10);
    let moved = 0, foodChanged = false, jumped = false, shot = false, runs = 1;
    const end = Date.now() + 90000;
    while (Date.now() < end && !(moved > 1 && jumped && foodChanged)) {
      const startAt = await hero();
      const food0 = await foodCount();
      if (!startAt || Number.isNaN(food0)) fatal('Arcade1 has no hero or no food count');
      let direction = 1;
      await page.touch('touchStart', [finger(0)]);
      for (let step = 0; Date.now() < end; step++) {
        // Run to one side for a while, then the other: the food falls all over the level.
        if (step % 25 === 0) direction = -direction;
        await page.touch('touchMove', [finger(direction)]);
        if (step % 10 === 3) {
          await page.touch('touchStart', [finger(direction), jumpFinger]);  // a second finger down
          await sleep(60);
          const before = await hero();
          await page.touch('touchMove', [finger(direction)]);  // and up again, the stick still held
          await sleep(250);
          const after = await hero();
          if (before && after && after[1] > before[1] + 0.3) jumped = true;
        }
        await sleep(100);
        const at = await hero();
        if (!at) break;
        moved = Math.max(moved, Math.abs(at[0] - startAt[0]));
        const food = await foodCount();
        if (!Number.isNaN(food) && food > food0) foodChanged = true;
        if (step === 8 && !shot) shot = await page.screenshot('level-landscape');
        if (moved > 1 && jumped && foodChanged) break;
      }
      await page.touch('touchEnd', []);
      if (moved > 1 && jumped && foodChanged) break;
      // The hero was caught before the checks were done: the lose panel's Retry.
      await page.waitFor('the lose panel', async () => !((await page.probe('rect Canvas/LosePanel/Box/Retry')) ?? 'error').startsWith('error'), 10);
      await sleep(300);
      await page.tap('Canvas/LosePanel/Box/Retry');
      await page.waitFor('a new run', async () => (await hero()) !== null, 10);
      await sleep(1000);
      runs++;
    }
    check(moved > 1, `the stick ran the hero (${moved.toFixed(2)} m from the start; ${runs} run${runs > 1 ? 's' : ''})`);
    check(jumped, 'the jump button, pressed with the stick held, made the hero jump');
    check(foodChanged, 'the food count went up');
    const frames = ((await page.probe('frames')) ?? '').split(' ');
    console.log(`frame times over ${frames[0]} frames: median ${frames[1]} ${frames[2]}, p99 ${frames[3]} ${frames[4]};` +
                ` work median ${frames[5]} ${frames[6]}, p99 ${frames[7]} ${frames[8]}`);

    // A reload keeps what was saved.
    await page.send('Page.reload', { ignoreCache: true });
    await waitForMenu(page);
    check(await page.probe('text CoinText') === '1300', `after a reload the coins are kept (${await page.probe('text CoinText')})`);
    await page.tap('SecretButton');
    await sleep(500);
    check(await page.probe('store Coins') === '1300', 'and the secret does not pay twice');

    // The deathmatch: the lobby's FIGHT loads the arena; the stick runs the fighter while
    // the attack button strikes (held right, it runs into the pool, and the match ends).
    await page.tap('DeathmatchButton');
    await page.waitFor('the lobby', async () => !((await page.probe('rect LobbyPlay')) ?? 'error').startsWith('error'), 10);
    await sleep(300);
    await page.tap('LobbyPlay');
    await page.waitProbe('scene', 'Arcade2', 20);
    await sleep(1000);
    check(true, 'FIGHT in the lobby started Arcade2');
    const fighter = async () => (((await page.probe('position Player')) ?? '').split(' ').map(Number));
    const arenaStick = await page.rect('Canvas/PlayPanel/Joystick');
    const attack = await page.rect('Canvas/PlayPanel/AttackButton');
    const fighterAt = await fighter();
    await page.touch('touchStart', [{ x: arenaStick.cx, y: arenaStick.cy, id: 1 }]);
    await page.touch('touchMove', [{ x: arenaStick.cx + arenaStick.w * 0.4, y: arenaStick.cy, id: 1 }]);
    for (let i = 0; i < 6; i++) {
      await sleep(150);
      await page.touch('touchStart', [{ x: arenaStick.cx + arenaStick.w * 0.4, y: arenaStick.cy, id: 1 },
                                      { x: attack.cx, y: attack.cy, id: 2 }]);
      await sleep(100);
      await page.touch('touchMove', [{ x: arenaStick.cx + arenaStick.w * 0.4, y: arenaStick.cy, id: 1 }]);
    }
    const fighterNow = await fighter();
    await page.touch('touchEnd', []);
    await page.screenshot('arena-landscape');
    check(fighterAt.length === 2 && fighterNow.length === 2 && Math.abs(fighterNow[0] - fighterAt[0]) > 0.5,
          `the stick ran the fighter (${fighterAt.join(',')} to ${fighterNow.join(',')})`);
    check(await page.probe('scene') === 'Arcade2', 'the arena kept running while the attack button was pressed');
    await page.send('Page.reload', { ignoreCache: true });
    await waitForMenu(page);

    // The phone turned to portrait: the page follows, with the letterbox.
    await page.setSize(PORTRAIT);
    await sleep(1000);
    await page.screenshot('menu-portrait');
    await play(page);
    await sleep(1000);
    await page.screenshot('level-portrait');
    await page.setSize(LANDSCAPE);
    await sleep(1000);
    await page.screenshot('level-landscape-again');

    check(page.errors.length === 0, `no errors in the page${page.errors.length ? ': ' + page.errors.join(' | ') : ''}`);
  } finally {
    clearTimeout(watchdog);
    const closed = new Promise((r) => (browser.exitCode !== null ? r() : browser.once('exit', r)));
    browser.kill();
    server.kill();
    await Promise.race([closed, sleep(5000)]);
    try {
      if (!keep) fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch (e) {
      console.log(`  (the browser profile ${profile} could not be removed: ${e.message})`);
    }
  }
  console.log(failures ? `browser test: ${failures} failed (screenshots in ${outDir})` : `browser test: passed (screenshots in ${outDir})`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL ${e.message}`);
  process.exit(1);
});
