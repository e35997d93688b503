// The page's benchmark (bench/run-web-bench runs it): hiding in and
// recovering from a full-capacity carrier in the page, against the
// browser's own floor in the same page (bench/web_floor_worker.js) and
// against velmic-cli on the same files; the growth of the browser's memory
// while it works; and what the page's first load transfers. Figures only:
// a missed target is reported, not failed.
//
//   node web_bench.js --page FOLDER --cli VELMIC_CLI --work FOLDER [--browser chromium|firefox|both]
//                     [--size-mib N] [--pairs N]
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const h = require('../tests/web/harness');

const pageSource = path.resolve(h.option('page', path.join(__dirname, '../build-web/page')));
const work = path.resolve(h.option('work', '/tmp/velmic-web-bench'));
const sizeMib = Number(h.option('size-mib', '1024'));
const pairs = Number(h.option('pairs', '3'));
const browsers = h.option('browser', 'both') === 'both' ? ['chromium', 'firefox'] : [h.option('browser')];
const MiB = 1024 * 1024;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (start) => Number(process.hrtime.bigint() - start) / 1e9;
const fixed = (value, digits = 2) => value.toFixed(digits);

// The carrier: random pixels, width 8192 at 24 bits, sizeMib of them, and
// a random message that fills it exactly; its hiding by velmic-cli is the
// cryptic carrier for the recovery.
function makeFiles() {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  const width = 8192;
  const height = Math.floor((sizeMib * MiB) / (width * 3));
  const carrier = path.join(work, 'carrier.bmp');
  const header = h.bitmap(1, 1, () => [0, 0, 0]).subarray(0, 54);
  header.writeUInt32LE(54 + width * 3 * height, 2);
  header.writeInt32LE(width, 18);
  header.writeInt32LE(height, 22);
  header.writeUInt32LE(width * 3 * height, 34);
  const out = fs.openSync(carrier, 'w');
  fs.writeSync(out, header);
  const block = 16 * MiB;
  for (let done = 0, seed = 1; done < width * 3 * height; done += block, ++seed)
    fs.writeSync(out, h.patternBytes(Math.min(block, width * 3 * height - done), seed));
  fs.closeSync(out);
  const carrierSize = fs.statSync(carrier).size;
  const message = path.join(work, 'message.bin');
  fs.writeFileSync(message, h.patternBytes(Math.floor((carrierSize - 454) / 8), 99));
  const cryptic = path.join(work, 'cryptic.bmp');
  h.cliHide(carrier, message, cryptic);
  return { carrier, message, cryptic, carrierSize, messageSize: fs.statSync(message).size };
}

// The page's folder with the floor's worker beside it, so that both run
// from one origin, in one page.
function pageWithFloor() {
  const folder = path.join(work, 'page');
  fs.cpSync(pageSource, folder, { recursive: true });
  fs.copyFileSync(path.join(__dirname, 'web_floor_worker.js'), path.join(folder, 'floor-worker.js'));
  return folder;
}

// The output removed once timed: a file removed is never written back to
// the disk, which would otherwise go on under the runs that follow.
function timeCli(args, output) {
  const start = process.hrtime.bigint();
  execFileSync(h.velmicCli(), args);
  const elapsed = seconds(start);
  fs.rmSync(output, { force: true });
  return elapsed;
}

// Every process of the browser's.
function processTree(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (error) {
      // Gone meanwhile.
    }
  }
  const tree = [];
  const visit = (pid) => {
    tree.push(pid);
    for (const child of children.get(pid) || []) visit(child);
  };
  visit(root);
  return tree;
}
// A process's private memory: its resident anonymous pages, which neither
// the code it maps nor the files it reads are counted in.
function privateBytes(pid) {
  try {
    const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
    return Number(/RssAnon:\s+(\d+) kB/.exec(status)[1]) * 1024;
  } catch (error) {
    return 0;
  }
}

// Samples the browser's processes while a run goes on: the largest growth
// of the private memory of any one of them (the renderer or content process
// that runs the page), and of all of them together, over what they held at
// the start.
function watchMemory(browser) {
  const root = browser.process().pid;
  const before = new Map(processTree(root).map((pid) => [pid, privateBytes(pid)]));
  const total = () => [...before.keys()].reduce((sum, pid) => sum + privateBytes(pid), 0);
  const startTotal = total();
  let largest = 0;
  let together = 0;
  const timer = setInterval(() => {
    let sum = 0;
    for (const pid of processTree(root)) {
      const now = privateBytes(pid);
      sum += now;
      largest = Math.max(largest, now - (before.get(pid) || 0));
    }
    together = Math.max(together, sum - startTotal);
  }, 20);
  return {
    stop() {
      clearInterval(timer);
      return { largest, together };
    },
  };
}

// One run in the page through its window: the carrier (and the message)
// chosen, Run, the name given, timed from OK to panel 1's "OK".
async function pageRun(page, files, hiding) {
  await h.chooseAndRead(page, '#BitBtnCarrier', hiding ? files.carrier : files.cryptic);
  if (hiding) await h.chooseAndRead(page, '#BitBtnMessage', files.message);
  await page.click('#BitBtnRun');
  await page.waitForSelector('#SaveDialog[open]');
  await page.$eval('#SaveDialogName', (field, name) => (field.value = name), hiding ? 'out.bmp' : 'out.bin');
  const elapsed = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const status = document.querySelector('[data-panel="1"] .text');
        let start;
        new MutationObserver(() => {
          if (status.textContent === 'OK') resolve((performance.now() - start) / 1000);
        }).observe(status, { childList: true, characterData: true, subtree: true });
        start = performance.now();
        document.getElementById('SaveDialogOk').click();
      }),
  );
  await h.closeBox(page, { timeout: 120000 });
  await h.noStaging(page, 60000);
  return { elapsed };
}

// The floor in the same page: the file chosen through a file input of the
// page's, handed to the floor's worker.
async function floorRun(page, file, writtenPerRead) {
  await page.evaluate(() => {
    const input = document.createElement('input');
    input.type = 'file';
    input.id = 'FloorFile';
    document.body.appendChild(input);
  });
  const input = await page.$('#FloorFile');
  await input.uploadFile(file);
  const result = await page.evaluate(
    (share) =>
      new Promise((resolve) => {
        const floor = new Worker('floor-worker.js');
        floor.onmessage = ({ data }) => {
          floor.terminate();
          resolve(data);
        };
        floor.postMessage({ file: document.getElementById('FloorFile').files[0], writtenPerRead: share });
      }),
    writtenPerRead,
  );
  await input.evaluate((shown) => shown.remove());
  return result.seconds;
}

// The save picker refused, as a user who cancels it: the benchmark keeps no
// copy of the output.
function refuseSavePicker() {
  window.showSaveFilePicker = async () => {
    throw new DOMException('The user aborted a request.', 'AbortError');
  };
}

async function firstLoad(browserName, server) {
  const browser = await h.launch(browserName, { downloads: path.join(work, 'downloads') });
  try {
    server.forgetRequests();
    const page = await h.openPage(browser, browserName, server.address);
    // Active once it has kept every file of the page's.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise((resolve) => setTimeout(resolve, 500));
    return server.requests();
  } finally {
    await browser.close();
  }
}

async function benchBrowser(browserName, files, server) {
  const report = (line) => console.log(`${browserName.padEnd(8)} ${line}`);
  const requests = await firstLoad(browserName, server);
  const bytes = requests.reduce((sum, request) => sum + request.bytes, 0);
  report(`first load: ${requests.length} requests, ${fixed(bytes / 1000, 1)} kB transferred (target: under 300 kB)`);

  const browser = await h.launch(browserName, { downloads: path.join(work, 'downloads') });
  try {
    const page = await h.openPage(browser, browserName, server.address, { beforeLoad: refuseSavePicker });
    for (const hiding of [true, false]) {
      const name = hiding ? 'hide' : 'reveal';
      const file = hiding ? files.carrier : files.cryptic;
      const share = hiding ? 1 : 1 / 8;
      const nativeOutput = path.join(work, hiding ? 'native.bmp' : 'native.bin');
      const native = hiding
        ? ['hide', '--quiet', '--force', files.carrier, files.message, '-o', nativeOutput]
        : ['reveal', '--quiet', '--force', files.cryptic, '-o', nativeOutput];
      const toFloor = [];
      const toNative = [];
      const times = [];
      const memory = { first: null, later: 0 };
      let floorMemory = 0;
      for (let pair = 0; pair < pairs; ++pair) {
        // Alternating which goes first, so that neither always runs in the other's wake.
        const order = pair % 2 === 0 ? ['page', 'floor', 'cli'] : ['cli', 'floor', 'page'];
        const timed = {};
        for (const what of order) {
          // Each run starts with nothing of the last one's still to be
          // written back to the disk.
          execFileSync('sync');
          if (what === 'page') {
            const watcher = watchMemory(browser);
            const run = await pageRun(page, files, hiding);
            timed.page = run.elapsed;
            const grown = watcher.stop();
            // The first run grows the page's heaps to what its work needs;
            // the runs after it show whether anything grows with the files.
            if (pair === 0) memory.first = grown;
            else memory.later = Math.max(memory.later, grown.largest);
          } else if (what === 'floor') {
            const watcher = watchMemory(browser);
            timed.floor = await floorRun(page, file, share);
            floorMemory = Math.max(floorMemory, watcher.stop().largest);
          } else {
            timed.cli = timeCli(native, nativeOutput);
          }
        }
        times.push(timed);
        toFloor.push(timed.page / timed.floor);
        toNative.push(timed.page / timed.cli);
      }
      const best = (key) => Math.min(...times.map((timed) => timed[key]));
      report(`${name}: page ${fixed(best('page'))} s, floor ${fixed(best('floor'))} s, velmic-cli ${fixed(best('cli'))} s (best of ${pairs})`);
      report(`${name}: page / floor ${fixed(median(toFloor))} (${fixed(Math.min(...toFloor))} to ${fixed(Math.max(...toFloor))}; target: 1.25 at most)`);
      report(`${name}: page / velmic-cli ${fixed(median(toNative))} (${fixed(Math.min(...toNative))} to ${fixed(Math.max(...toNative))})`);
      report(
        `${name}: private memory grew by ${fixed(memory.first.largest / MiB, 1)} MiB in the page's process on its first run ` +
          `(${fixed(memory.first.together / MiB, 1)} MiB in all the browser's), by ${fixed(memory.later / MiB, 1)} MiB ` +
          `at most on later runs (target: under 64 MiB); the floor's by ${fixed(floorMemory / MiB, 1)} MiB`,
      );
    }
  } finally {
    await browser.close();
  }
}

(async () => {
  const files = makeFiles();
  console.log(`carrier ${files.carrierSize} bytes, message ${files.messageSize} bytes (full capacity), ${pairs} pairs`);
  const server = await h.servePage(pageWithFloor());
  try {
    for (const browserName of browsers) await benchBrowser(browserName, files, server);
  } finally {
    server.stop();
    if (!process.argv.includes('--keep')) fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
