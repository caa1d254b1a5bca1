// The web demo in a real browser: serves build/<preset>/site on 127.0.0.1, loads it in
// Debian's Chromium (headless, WebGL through SwiftShader) and drives it with keys and the
// mouse as a person would, checking what the page shows against the desktop's pictures.
//
//   node web_demo.js SCENARIO
//
// Scenarios:
//   demo        the question answered with N: an 800 x 600 canvas whose first frame matches
//               the desktop's; keys 1-7 each match the desktop's picture of that type; S held
//               and a drag change the picture; Escape ends the program with exit code 0
//   box-keys    in the question box Escape is ignored, Tab moves to No, Return answers it;
//               the window's close button ends the program with exit code 0
//   fullscreen  Y: the canvas covers the whole viewport
//   bench       frame time of the demo's frame in the page (JSON on standard output)
//   page        a test program's page (LUMORA_WEB_SITE holds it): its output, and its exit
//               code as the scenario's
//
// Environment: LUMORA_WEB_SITE (the site folder), LUMORA_CLOUDS_RENDER (the desktop's
// offscreen renderer, for the reference pictures), CHROMIUM (default /usr/bin/chromium).
// No console error or warning may appear in any scenario.
'use strict';

const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const Site = process.env.LUMORA_WEB_SITE;
const Renderer = process.env.LUMORA_CLOUDS_RENDER;
const Browser = process.env.CHROMIUM || '/usr/bin/chromium';
// WebGL on the CPU, in a browser without a display.
const BrowserFlags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                      '--ignore-gpu-blocklist', '--no-sandbox'];
const Viewport = { width: 1024, height: 768 };
const WindowSize = { width: 800, height: 600 };

// How near the page's picture must be to the desktop's. Both draw the same triangles with
// the same equations in single precision, but SwiftShader and llvmpipe round each 8-bit
// blend a little differently, and the demo lays up to some fifty blended billboards over
// a pixel: where the cloud is thickest those roundings add up to 10-20 levels (measured:
// 21 000 pixels more than 8 apart for the start type, 206 more than 32, the most 103; the
// other six types 2 to 4 pixels more than 32 apart, all on billboard edges). So a channel
// within MaxChannelDelta counts as equal, and at most MaxDifferentPixels pixels (0.25 % of
// 800 x 600, six times what was measured) may differ by more. A wrong blend factor, a
// missing light or texture, or a view one degree off changes tens of thousands.
const MaxChannelDelta = 32;
const MaxDifferentPixels = 1200;
// SwiftShader draws this scene in one to a few seconds per frame on a loaded machine; a
// key goes through the library's pump one message per frame.
const ChangeTimeoutMs = 180000;

const MimeTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                    '.data': 'application/octet-stream', '.png': 'image/png' };

function fail(message) {
  console.error('FAIL: ' + message);
  process.exit(1);
}

function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': MimeTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The desktop's picture of the demo's frame, from the offscreen renderer.
function reference(args) {
  if (!Renderer || !fs.existsSync(Renderer))
    fail('LUMORA_CLOUDS_RENDER does not name the desktop renderer (build the release preset first)');
  const out = path.join(os.tmpdir(), `lumora-web-ref-${process.pid}-${args.join('_') || 'start'}.png`);
  execFileSync(Renderer, [...args, '--output', out], { stdio: ['ignore', 'ignore', 'inherit'] });
  const png = fs.readFileSync(out);
  fs.unlinkSync(out);
  return png;
}

class Run {
  async start({ question = true } = {}) {
    if (!Site || !fs.existsSync(path.join(Site, 'index.html')))
      fail('LUMORA_WEB_SITE does not hold the built site (cmake --build --preset web)');
    this.server = await serve(path.resolve(Site));
    this.url = `http://127.0.0.1:${this.server.address().port}/index.html`;
    this.browser = await chromium.launch({ executablePath: Browser, headless: true, args: BrowserFlags });
    this.page = await this.browser.newPage({ viewport: Viewport });
    // A second page compares pictures, so the demo's page runs undisturbed.
    this.scratch = await this.browser.newPage();
    this.problems = [];
    this.log = [];
    this.page.on('console', m => {
      this.log.push(m.text());
      if (m.type() === 'error' || m.type() === 'warning') this.problems.push(`console.${m.type()}: ${m.text()}`);
    });
    this.page.on('pageerror', e => this.problems.push('page error: ' + e.message));
    await this.page.goto(this.url);
    if (question) await this.page.waitForSelector('.lumora-box', { state: 'visible', timeout: 30000 });
    return this;
  }

  async stop() {
    await this.browser.close();
    this.server.close();
    if (this.problems.length) fail('the browser reported:\n  ' + this.problems.join('\n  '));
  }

  async frames() {
    return this.page.evaluate(() => Module.lumoraFrames || 0);
  }

  async waitFrames(count) {
    const target = (await this.frames()) + count;
    await this.page.waitForFunction(n => Module.lumoraFrames >= n, target, { timeout: ChangeTimeoutMs });
  }

  async canvasShot() {
    return this.page.locator('#canvas').screenshot();
  }

  // Compares two PNG pictures in the browser: pixels with a channel further apart than
  // MaxChannelDelta, and the largest channel difference.
  async compare(a, b) {
    return this.scratch.evaluate(async ([a, b, delta]) => {
      const decode = async b64 => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const ctx = c.getContext('2d');
        ctx.drawImage(img, 0, 0);
        return ctx.getImageData(0, 0, img.width, img.height);
      };
      const [p, q] = [await decode(a), await decode(b)];
      if (p.width !== q.width || p.height !== q.height)
        return { sizes: `${p.width}x${p.height} against ${q.width}x${q.height}`, different: Infinity, largest: 255 };
      let different = 0, largest = 0;
      for (let i = 0; i < p.data.length; i += 4) {
        let m = 0;
        for (let k = 0; k < 3; ++k) m = Math.max(m, Math.abs(p.data[i + k] - q.data[i + k]));
        largest = Math.max(largest, m);
        if (m > delta) ++different;
      }
      return { different, largest };
    }, [a.toString('base64'), b.toString('base64'), MaxChannelDelta]);
  }

  // Waits until the canvas shows a picture that the test accepts; returns it.
  async waitForPicture(what, accept) {
    const deadline = Date.now() + ChangeTimeoutMs;
    let last;
    while (Date.now() < deadline) {
      const shot = await this.canvasShot();
      last = await accept(shot);
      if (last.ok) return shot;
      await this.page.waitForTimeout(500);
    }
    fail(`${what}: not seen within ${ChangeTimeoutMs / 1000} s (last: ${JSON.stringify(last)})`);
  }

  async waitForMatch(what, ref) {
    return this.waitForPicture(what, async shot => {
      const r = await this.compare(shot, ref);
      return { ok: r.different <= MaxDifferentPixels, ...r };
    });
  }

  async waitForChange(what, before) {
    return this.waitForPicture(what, async shot => {
      const r = await this.compare(shot, before);
      return { ok: r.different > MaxDifferentPixels, ...r };
    });
  }

  async windowState() {
    return this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: Math.round(r.width), cssHeight: Math.round(r.height),
               left: Math.round(r.left), top: Math.round(r.top),
               visible: getComputedStyle(document.getElementById('window-frame')).visibility === 'visible',
               title: document.title, boxes: document.querySelectorAll('.lumora-box').length,
               viewport: [innerWidth, innerHeight] };
    });
  }

  async waitForWindow() {
    await this.page.waitForFunction(() => Module.lumoraFrames >= 2 && !document.querySelector('.lumora-box'),
                                    null, { timeout: ChangeTimeoutMs });
    return this.windowState();
  }

  // Ends the program with Escape, or with the window's close button when asked.
  async expectExit(how = 'Escape') {
    if (how === 'close')
      await this.page.click('#window-close');
    else
      await this.page.keyboard.press('Escape');
    await this.page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null,
                                    { timeout: ChangeTimeoutMs });
    const code = await this.page.evaluate(() => document.body.dataset.exitCode);
    const status = await this.page.textContent('#status');
    if (code !== '0') fail(`${how} ended the program with exit code ${code} (${status})`);
    if (!/ended \(exit code 0\)/.test(status)) fail(`the page says "${status}" after the end`);
    if (!this.log.includes('exit code 0')) fail('the console did not show the exit code');
  }
}

async function scenarioDemo() {
  const run = await new Run().start();
  const caption = await run.page.textContent('.lumora-box-caption');
  if (caption !== 'Video!') fail(`the question box is captioned "${caption}"`);
  await run.page.keyboard.press('n');
  const w = await run.waitForWindow();
  if (w.width !== WindowSize.width || w.height !== WindowSize.height || w.cssWidth !== WindowSize.width ||
      w.cssHeight !== WindowSize.height || !w.visible)
    fail('after N the window is not an 800 x 600 canvas: ' + JSON.stringify(w));
  if (!w.title.startsWith('Generazione di nubi')) fail(`the window's title is "${w.title}"`);

  // The first frame, against the desktop's.
  const first = await run.waitForMatch('the first frame as on the desktop', reference(['--frames', '1']));
  console.log('first frame matches the desktop: ' + JSON.stringify(await run.compare(first, reference(['--frames', '1']))));

  // Each cloud type, as its key shows it on the desktop. 2 is the start type, so it comes last.
  let shot = first;
  for (const key of ['1', '3', '4', '5', '6', '7', '2']) {
    await run.page.keyboard.press(key);
    const ref = reference(['--type', key, '--frames', '1']);
    shot = await run.waitForMatch(`key ${key}'s cloud type as on the desktop`, ref);
    console.log(`key ${key} matches the desktop: ` + JSON.stringify(await run.compare(shot, ref)));
  }

  // S held steps to the next layer.
  await run.page.keyboard.down('s');
  shot = await run.waitForChange('S held: the next cloud layer', shot);
  await run.page.keyboard.up('s');
  await run.waitFrames(2);
  shot = await run.canvasShot();
  console.log('S changed the layer');

  // A left drag turns the view.
  const at = { x: w.left + 400, y: w.top + 300 };
  await run.page.mouse.move(at.x, at.y);
  await run.page.mouse.down();
  await run.page.mouse.move(at.x + 60, at.y + 30, { steps: 3 });
  await run.page.mouse.up();
  await run.waitForChange('a drag: the view turns', shot);
  console.log('the drag turned the view');

  await run.expectExit();
  await run.stop();
}

async function scenarioBoxKeys() {
  const run = await new Run().start();
  const before = await run.page.locator('.lumora-box canvas').screenshot();
  await run.page.keyboard.press('Escape');
  await run.page.waitForTimeout(1500);
  if ((await run.windowState()).boxes !== 1) fail('Escape answered a Yes/No box');
  await run.page.keyboard.press('Tab');
  const moved = await run.page.locator('.lumora-box canvas').screenshot();
  await run.page.waitForTimeout(500);
  const afterTab = await run.page.locator('.lumora-box canvas').screenshot();
  if ((await run.compare(before, afterTab)).different === 0 && (await run.compare(before, moved)).different === 0)
    fail('Tab did not move the focus to No');
  await run.page.keyboard.press('Enter');
  const w = await run.waitForWindow();
  if (w.width !== WindowSize.width || w.height !== WindowSize.height)
    fail('Tab and Return did not answer No: ' + JSON.stringify(w));
  await run.expectExit('close');
  await run.stop();
}

async function scenarioFullscreen() {
  const run = await new Run().start();
  await run.page.keyboard.press('y');
  const w = await run.waitForWindow();
  if (w.left !== 0 || w.top !== 0 || w.cssWidth !== w.viewport[0] || w.cssHeight !== w.viewport[1] ||
      w.width !== Viewport.width || w.height !== Viewport.height)
    fail('after Y the canvas does not cover the viewport: ' + JSON.stringify(w));
  await run.expectExit();
  await run.stop();
}

async function scenarioBench() {
  const run = await new Run().start();
  await run.page.keyboard.press('n');
  await run.waitForWindow();
  const samples = Number(process.env.LUMORA_BENCH_FRAMES || 10);
  await run.waitFrames(2);
  await run.page.evaluate(() => { Module.lumoraSwapLog = []; });
  await run.page.waitForFunction(n => Module.lumoraSwapLog.length > n, samples, { timeout: ChangeTimeoutMs * 4 });
  const log = await run.page.evaluate(() => Module.lumoraSwapLog);
  const times = log.slice(1).map((t, i) => t - log[i]);
  console.log(JSON.stringify({ frameMs: times }));
  await run.expectExit();
  await run.stop();
}

// Runs a GoogleTest program's page once per test, each in a fresh page, as CTest runs each
// desktop test in a process of its own (the tests register window classes, for one).
async function scenarioPage() {
  const run = await new Run().start({ question: false });
  const runPage = async args => {
    run.log.length = 0;
    const query = args.map(a => 'arg=' + encodeURIComponent(a)).join('&');
    await run.page.goto(run.url + '?' + query);
    await run.page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null,
                                   { timeout: ChangeTimeoutMs });
    return { code: await run.page.evaluate(() => document.body.dataset.exitCode), log: run.log.join('\n') };
  };
  const listing = await runPage(['--gtest_list_tests']);
  const names = [];
  let suite = '';
  for (const line of listing.log.split('\n')) {
    if (/^\S.*\.$/.test(line)) suite = line.trim();
    else if (/^  \S/.test(line)) names.push(suite + line.trim().split(' ')[0]);
  }
  if (names.length === 0) fail('the test program listed no tests:\n' + listing.log);
  const failed = [];
  for (const name of names) {
    const r = await runPage(['--gtest_filter=' + name]);
    console.log(`${r.code === '0' ? 'passed' : 'FAILED'} ${name}`);
    if (r.code !== '0') {
      failed.push(name);
      console.log(r.log);
    }
  }
  if (failed.length) fail(`${failed.length} of ${names.length} failed: ${failed.join(', ')}`);
  console.log(`all ${names.length} passed`);
  await run.stop();
}

const scenarios = { demo: scenarioDemo, 'box-keys': scenarioBoxKeys, fullscreen: scenarioFullscreen,
                    bench: scenarioBench, page: scenarioPage };
const chosen = scenarios[process.argv[2]];
if (!chosen) fail('usage: node web_demo.js ' + Object.keys(scenarios).join('|'));
chosen().then(() => console.log('PASS ' + process.argv[2]), e => fail(e.stack || String(e)));
