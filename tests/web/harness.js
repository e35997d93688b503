// What the page's tests and its benchmark share: the page served from the
// build, Debian's chromium or firefox-esr driven by puppeteer-core (which
// downloads no browser), the page's own dialogs and the browser's file
// dialog answered, and files made for them.
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const puppeteer = require('puppeteer-core');

const source = path.resolve(__dirname, '../..');

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : fallback;
}

// The page's folder served on a free port of 127.0.0.1; every request it
// answers is kept, with the bytes sent for it.
async function servePage(folder) {
  const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'velmic-page-log-')), 'requests.log');
  // It ends with this process, however that ends: its input is this one's pipe.
  const server = spawn(
    'python3',
    [path.join(source, 'web/serve_page.py'), folder, '--port', '0', '--log', log, '--while-stdin-open'],
    { stdio: ['pipe', 'pipe', 'inherit'] },
  );
  const address = await new Promise((resolve, reject) => {
    readline.createInterface({ input: server.stdout }).once('line', resolve);
    server.once('exit', (code) => reject(new Error(`the page's server ended with ${code}`)));
  });
  return {
    address,
    // Each request: its path, status and the bytes sent for it.
    requests() {
      if (!fs.existsSync(log)) return [];
      return fs
        .readFileSync(log, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map((line) => {
          const [method, requestPath, status, bytes] = line.split(' ');
          return { method, path: requestPath, status: Number(status), bytes: Number(bytes) };
        });
    },
    forgetRequests() {
      fs.writeFileSync(log, '');
    },
    stop() {
      server.kill();
      fs.rmSync(path.dirname(log), { recursive: true, force: true });
    },
  };
}

function chromiumPath() {
  return option('chromium', process.env.VELMIC_CHROMIUM || '/usr/bin/chromium');
}
function firefoxPath() {
  return option('firefox', process.env.VELMIC_FIREFOX || '/usr/bin/firefox-esr');
}

// The browser, headless, with a profile of its own; downloads go to
// downloads. Chromium runs without its sandbox only as root, where it would
// not start with it.
async function launch(browser, { downloads }) {
  if (browser === 'chromium') {
    const args = [
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-features=Translate,MediaRouter',
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const launched = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
    const cdp = await launched.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    return launched;
  }
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: firefoxPath(),
    headless: true,
    extraPrefsFirefox: {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      'browser.download.panel.shown': true,
      'browser.download.alwaysOpenPanel': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
    },
  });
}

// Firefox has no file dialog headless: it reports the dialog cancelled at
// once. There the test takes the dialog's place: opening it only marks the
// input, into which the test then puts the file.
function markFileDialogs() {
  const open = HTMLInputElement.prototype.click;
  HTMLInputElement.prototype.click = function () {
    if (this.type !== 'file') return open.call(this);
    this.dataset.opened = 'true';
  };
}

// A page of the browser's on the served page, once the window is built
// and its rules are running.
async function openPage(browser, browserName, address, { beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 460 });
  page.browserName = browserName;
  page.problems = [];
  // Every request of the page's and its workers', from the first.
  page.requested = [];
  page.on('request', (request) => page.requested.push(request.url()));
  page.on('pageerror', (error) => page.problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  if (browserName === 'firefox') await page.evaluateOnNewDocument(markFileDialogs);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(address);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return page;
}

// Presses the control that opens the browser's file dialog, and answers
// it with file (a path), or cancels it when file is null.
async function chooseFile(page, controlSelector, file) {
  if (page.browserName === 'chromium') {
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), page.click(controlSelector)]);
    return file ? chooser.accept([file]) : chooser.cancel();
  }
  await page.click(controlSelector);
  const input = await page.waitForSelector('#OpenDialog[data-opened="true"]', { timeout: 10000 });
  await input.evaluate((picker) => delete picker.dataset.opened);
  if (file) return input.uploadFile(file);
  return input.evaluate((picker) => picker.dispatchEvent(new Event('cancel')));
}

// Chooses file with the control, and waits until the work the choice
// starts (reading a carrier, measuring a message) has ended.
async function chooseAndRead(page, controlSelector, file, timeout = 60000) {
  const ended = await page.evaluate(() => Number(document.body.dataset.workEnded || 0));
  await chooseFile(page, controlSelector, file);
  await page.waitForFunction((before) => Number(document.body.dataset.workEnded || 0) > before, { timeout, polling: 20 }, ended);
}

// Opens a menu of the menu bar and chooses one of its items.
async function chooseMenuItem(page, menu, item) {
  await page.click(`#${menu}`);
  await page.click(`#${item}`);
}

// The page's save dialog: answered with name (null: cancelled), after
// noting the name it proposed.
async function answerSaveDialog(page, name) {
  await page.waitForSelector('#SaveDialog[open]', { timeout: 10000 });
  const dialog = await page.$eval('#SaveDialog', (shown) => ({
    title: shown.querySelector('.caption-bar').textContent,
    proposed: shown.querySelector('#SaveDialogName').value,
  }));
  if (name === null) {
    await page.click('#SaveDialogCancel');
  } else {
    await page.$eval('#SaveDialogName', (field, typed) => (field.value = typed), name);
    await page.click('#SaveDialogOk');
  }
  await page.waitForFunction(() => !document.querySelector('#SaveDialog'), { timeout: 10000 });
  return dialog;
}

// The box the rules show next: its kind, caption and text, closed with OK.
async function closeBox(page, { timeout = 20000 } = {}) {
  await page.waitForSelector('#MessageBox[open]', { timeout });
  const box = await page.$eval('#MessageBox', (shown) => ({
    error: shown.classList.contains('error'),
    caption: shown.querySelector('.caption-bar').textContent,
    text: shown.querySelector('.box-text').textContent,
  }));
  await page.click('#MessageBox .button');
  await page.waitForFunction(() => !document.querySelector('#MessageBox'), { timeout: 10000 });
  return box;
}

function panelText(page, index) {
  return page.$eval(`[data-panel="${index}"] .text`, (text) => text.textContent);
}

// Waits until the panel's text matches pattern (a RegExp).
async function waitForPanel(page, index, pattern, timeout = 20000) {
  await page.waitForFunction(
    (at, source, flags) => new RegExp(source, flags).test(document.querySelector(`[data-panel="${at}"] .text`).textContent),
    { timeout, polling: 20 },
    index,
    pattern.source,
    pattern.flags,
  );
  return panelText(page, index);
}

// The files in the page's staging storage, where outputs are written
// until they are handed over.
function stagingFiles(page) {
  return page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    const names = [];
    try {
      const staging = await root.getDirectoryHandle('staging');
      for await (const name of staging.keys()) names.push(name);
    } catch (error) {
      if (error.name !== 'NotFoundError') throw error;
    }
    return names;
  });
}

// Waits until the staging storage is empty: removing a file is the
// browser's work, done soon after the page asks.
async function noStaging(page, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let left = await stagingFiles(page);
  while (left.length > 0 && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    left = await stagingFiles(page);
  }
  if (left.length > 0) throw new Error(`the staging storage still holds ${left}`);
}

// A download of name, complete.
async function downloaded(folder, name, timeout = 20000) {
  const file = path.join(folder, name);
  const deadline = Date.now() + timeout;
  for (;;) {
    const partial = fs.readdirSync(folder).some((entry) => entry.endsWith('.part') || entry.endsWith('.crdownload'));
    if (fs.existsSync(file) && !partial) return fs.readFileSync(file);
    if (Date.now() > deadline) throw new Error(`${name} was not downloaded; the folder holds ${fs.readdirSync(folder)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A 24-bit bitmap of width x height whose every pixel is colourAt(x, y), [r, g, b].
function bitmap(width, height, colourAt) {
  const stride = Math.ceil((width * 3) / 4) * 4;
  const file = Buffer.alloc(54 + stride * height);
  file.write('BM', 0, 'latin1');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(54, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(24, 28);
  file.writeUInt32LE(stride * height, 34);
  for (let y = 0; y < height; ++y) {
    const row = 54 + (height - 1 - y) * stride;
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = colourAt(x, y);
      file[row + 3 * x] = b;
      file[row + 3 * x + 1] = g;
      file[row + 3 * x + 2] = r;
    }
  }
  return file;
}

// Bytes that look random, the same for the same seed.
function patternBytes(size, seed) {
  const bytes = Buffer.alloc(size);
  let state = seed >>> 0 || 1;
  for (let i = 0; i < size; ++i) {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    bytes[i] = state & 0xff;
  }
  return bytes;
}

// A bitmap header for a picture of width x height at 24 bits, on a file of
// size bytes made sparse, which reads as zeros: a large carrier made at once.
function largeBitmap(file, width, height) {
  const stride = Math.ceil((width * 3) / 4) * 4;
  const header = bitmap(1, 1, () => [0, 0, 0]).subarray(0, 54);
  header.writeUInt32LE(54 + stride * height, 2);
  header.writeInt32LE(width, 18);
  header.writeInt32LE(height, 22);
  header.writeUInt32LE(stride * height, 34);
  const descriptor = fs.openSync(file, 'w');
  fs.writeSync(descriptor, header);
  fs.ftruncateSync(descriptor, 54 + stride * height);
  fs.closeSync(descriptor);
}

function velmicCli() {
  return option('cli', process.env.VELMIC_CLI || path.join(source, 'build/cli/velmic-cli'));
}

function cliHide(carrier, message, output) {
  execFileSync(velmicCli(), ['hide', '--quiet', '--force', carrier, message, '-o', output]);
  return fs.readFileSync(output);
}

module.exports = {
  option, servePage, launch, openPage, chooseFile, chooseAndRead, chooseMenuItem, answerSaveDialog, closeBox, panelText,
  waitForPanel, stagingFiles, noStaging, downloaded, bitmap, patternBytes, largeBitmap, velmicCli, cliHide,
};
