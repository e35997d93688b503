// The page in a real browser, driven through its elements' design names as
// a user drives it: what it draws and how files move between the browser
// and the rules. The rules themselves are tested without any toolkit.
//
//   node page_test.js --browser chromium|firefox --page FOLDER [--cli VELMIC_CLI] [--work FOLDER]
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, it, before, after, afterEach } = require('node:test');
const h = require('./harness');

const browserName = h.option('browser', 'chromium');
const pageFolder = h.option('page', path.resolve(__dirname, '../../build-web/page'));
const work = path.resolve(h.option('work', path.resolve(__dirname, `../../build-web/test-work/${browserName}`)));
const downloads = path.join(work, 'downloads');

// Files made for the tests: a clean carrier with a pattern whose pixels the
// preview must show, a message, and their hiding by velmic-cli.
const files = {};
function makeFiles() {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  const put = (name, bytes) => {
    files[name] = path.join(work, name);
    fs.writeFileSync(files[name], bytes);
  };
  put('clean.bmp', h.bitmap(200, 150, (x, y) => [x, y, (x * y) & 0xff]));
  put('letter.pdf', Buffer.concat([Buffer.from('%PDF-1.4\n'), h.patternBytes(2500, 11)]));
  files['cryptic.bmp'] = path.join(work, 'cryptic.bmp');
  h.cliHide(files['clean.bmp'], files['letter.pdf'], files['cryptic.bmp']);
  put('large.bin', h.patternBytes(200 * 1024, 3));
  // The first 54 header bytes say 200 x 150, but the pixels stop short.
  put('truncated.bmp', h.bitmap(200, 150, () => [1, 2, 3]).subarray(0, 54 + 3000));
  put('notes.txt', Buffer.from('Velmic was here.\n'.repeat(40)));
  files['big.bmp'] = path.join(work, 'big.bmp');
  h.largeBitmap(files['big.bmp'], 16384, 8192);
  put('big-message.bin', h.patternBytes(40 * 1024 * 1024, 5));
}

let server;
let browser;
let page;

// The handed-over output: the save picker, where the page has one, which
// cannot be answered headless and so gives a file of the page's own storage
// instead; otherwise a download.
function replaceSavePicker() {
  window.showSaveFilePicker = async ({ suggestedName }) => {
    const root = await navigator.storage.getDirectory();
    return root.getFileHandle(`picked-${suggestedName}`, { create: true });
  };
}
function removeSavePicker() {
  delete window.showSaveFilePicker;
}

async function handedOver(name) {
  if (await page.evaluate(() => typeof window.showSaveFilePicker === 'function')) {
    await page.waitForFunction(
      async (picked) => {
        const root = await navigator.storage.getDirectory();
        try {
          const file = await (await root.getFileHandle(picked)).getFile();
          return file.size > 0;
        } catch (error) {
          return false;
        }
      },
      { timeout: 20000, polling: 50 },
      `picked-${name}`,
    );
    const base64 = await page.evaluate(async (picked) => {
      const root = await navigator.storage.getDirectory();
      const bytes = new Uint8Array(await (await (await root.getFileHandle(picked)).getFile()).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, `picked-${name}`);
    return Buffer.from(base64, 'base64');
  }
  return h.downloaded(downloads, name);
}

async function hide(carrier, message, saveName) {
  await h.chooseAndRead(page, '#BitBtnCarrier', carrier);
  await h.chooseAndRead(page, '#BitBtnMessage', message);
  await page.click('#BitBtnRun');
  return h.answerSaveDialog(page, saveName);
}

// A hiding that takes long enough to be stopped, under way once its
// progress shows.
async function startLargeRun(saveName) {
  await hide(files['big.bmp'], files['big-message.bin'], saveName);
  await page.waitForFunction(() => Number(document.querySelector('[data-panel="1"]').dataset.progress) > 0, {
    timeout: 20000,
    polling: 5,
  });
}

before(async () => {
  makeFiles();
  server = await h.servePage(pageFolder);
  browser = await h.launch(browserName, { downloads });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

afterEach(async () => {
  if (!page) return;
  // The browser's own reports of a refusal a test asked for are no errors of the page's.
  const problems = page.problems.filter((problem) => !page.probedAddress || !problem.includes(page.probedAddress));
  await page.close();
  page = null;
  assert.deepEqual(problems, [], 'the page reported no error');
});

describe(`the page in ${browserName}`, () => {
  it('starts as the window does, every control under its design name', async () => {
    page = await h.openPage(browser, browserName, server.address);
    // The page's elements against the design the rules handed it.
    const mismatches = await page.evaluate(() => {
      const wrong = [];
      const caption = (text) => text.replace('&', '');
      for (const control of designs.main.controls) {
        const made = document.getElementById(control.name);
        if (!made) {
          wrong.push(`${control.name}: missing`);
          continue;
        }
        if (made.hidden !== !control.visible) wrong.push(`${control.name}: shown`);
        if ('disabled' in made && made.disabled !== !control.enabled) wrong.push(`${control.name}: enabled`);
        const placed = ['left', 'top', 'width', 'height'].map((side) => parseFloat(made.style[side]));
        if (placed.join() !== control.rect.join()) wrong.push(`${control.name}: at ${placed}`);
        if (!made.textContent.includes(caption(control.caption))) wrong.push(`${control.name}: caption`);
        control.panels.forEach((panel, index) => {
          if (made.querySelector(`[data-panel="${index}"] .text`).textContent !== panel.initialText)
            wrong.push(`${control.name}: panel ${index}`);
        });
      }
      const walk = (entries) => {
        for (const entry of entries) {
          const item = document.getElementById(entry.name);
          if (!item) {
            wrong.push(`${entry.name}: missing`);
            continue;
          }
          if (entry.kind !== 'Separator') {
            if (item.disabled !== !entry.enabled) wrong.push(`${entry.name}: enabled`);
            if (!item.textContent.includes(caption(entry.caption))) wrong.push(`${entry.name}: caption`);
          }
          if (entry.checked !== null && item.getAttribute('aria-checked') !== String(entry.checked))
            wrong.push(`${entry.name}: check mark`);
          walk(entry.entries);
        }
      };
      walk(designs.main.menu);
      return wrong;
    });
    assert.deepEqual(mismatches, []);
    // The window's activation puts the focus on Carrier.
    await page.waitForFunction(() => document.activeElement.id === 'BitBtnCarrier', { timeout: 5000 });
    // An encrypt option is shown for information: choosing it keeps its mark.
    await h.chooseMenuItem(page, 'EncryptOptions1', 'EncryptaMessage1');
    assert.equal(await page.$eval('#EncryptaMessage1', (item) => item.getAttribute('aria-checked')), 'false');
  });

  it('shows a clean carrier, its summary and its picture, and arms Message and Run', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await h.chooseFile(page, '#BitBtnCarrier', files['clean.bmp']);
    const size = fs.statSync(files['clean.bmp']).size;
    assert.equal(await h.waitForPanel(page, 0, /^Carrier: /), `Carrier: ${size}  clean 200 X 150`);
    assert.equal(await h.panelText(page, 2), 'No Message');
    assert.deepEqual(
      await page.evaluate(() => ['Image1', 'Image2', 'Image3'].map((name) => !document.getElementById(name).hidden)),
      [true, false, false],
    );
    assert.equal(await page.$eval('#BitBtnMessage', (button) => button.disabled), false);
    assert.equal(await page.$eval('#BitBtnRun', (button) => button.disabled), false);
    assert.equal(await page.$eval('#Message1', (item) => item.disabled), false);
    // The picture fits the box: drawn at its own size, pixel for pixel.
    const pixels = await page.$eval('#Image1 canvas', (canvas) => {
      const context = canvas.getContext('2d');
      return [canvas.width, canvas.height, ...[[0, 0], [17, 93], [199, 149]].map(([x, y]) =>
        Array.from(context.getImageData(x, y, 1, 1).data.subarray(0, 3)))];
    });
    assert.deepEqual(pixels, [200, 150, [0, 0, 0], [17, 93, (17 * 93) & 0xff], [199, 149, (199 * 149) & 0xff]]);
  });

  it('shows a cryptic carrier, what it holds and the proposal for it', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await h.chooseFile(page, '#BitBtnCarrier', files['cryptic.bmp']);
    const size = fs.statSync(files['cryptic.bmp']).size;
    assert.equal(await h.waitForPanel(page, 0, /^Carrier: /), `Carrier: ${size}  cryptic 200 X 150`);
    assert.equal(await h.panelText(page, 2), `Message Size: ${fs.statSync(files['letter.pdf']).size}`);
    assert.match(await page.$eval('[data-panel="2"]', (panel) => panel.dataset.tooltip), /^Hidden file: PDF document \(\.pdf\)/);
    assert.deepEqual(
      await page.evaluate(() => ['Image1', 'Image2', 'Image3'].map((name) => !document.getElementById(name).hidden)),
      [false, false, true],
    );
    assert.equal(await page.$eval('#BitBtnMessage', (button) => button.disabled), true);
    assert.equal(await page.$eval('#BitBtnRun', (button) => button.disabled), false);
  });

  it('hides a message byte for byte as velmic-cli does, and recovers it byte for byte', async () => {
    page = await h.openPage(browser, browserName, server.address, { beforeLoad: replaceSavePicker });
    const dialog = await hide(files['clean.bmp'], files['letter.pdf'], 'hidden');
    assert.equal(dialog.title, 'Please save the encrypted BMP file');
    const done = await h.closeBox(page);
    assert.deepEqual(done, { error: false, caption: 'velmic', text: '加密完成\n\n-> hidden.bmp' });
    assert.equal(await h.panelText(page, 1), 'OK');
    assert.equal(await page.$eval('#Image2', (image) => image.hidden), false);
    const output = await handedOver('hidden.bmp');
    assert.ok(output.equals(fs.readFileSync(files['cryptic.bmp'])), 'the page hid as velmic-cli hides');
    await h.noStaging(page);

    const hiddenCopy = path.join(work, 'hidden-copy.bmp');
    fs.writeFileSync(hiddenCopy, output);
    await h.chooseFile(page, '#BitBtnCarrier', hiddenCopy);
    await h.waitForPanel(page, 0, /cryptic/);
    await page.click('#BitBtnRun');
    const recovery = await h.answerSaveDialog(page, 'recovered.pdf');
    assert.equal(recovery.title, 'Please save the decrypted file');
    assert.equal(recovery.proposed, 'hidden-copy.pdf');
    assert.equal((await h.closeBox(page)).text, '解密完成\n\n-> recovered.pdf');
    assert.ok((await handedOver('recovered.pdf')).equals(fs.readFileSync(files['letter.pdf'])));
  });

  it('hands the output over as a download where the browser has no save picker', async () => {
    page = await h.openPage(browser, browserName, server.address, { beforeLoad: removeSavePicker });
    await hide(files['clean.bmp'], files['notes.txt'], 'downloaded.bmp');
    await h.closeBox(page);
    const output = await h.downloaded(downloads, 'downloaded.bmp');
    const expected = h.cliHide(files['clean.bmp'], files['notes.txt'], path.join(work, 'expected-download.bmp'));
    assert.ok(output.equals(expected));
  });

  it('checks in the order of the design: a cancelled save dialog, then no message', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await h.chooseFile(page, '#BitBtnCarrier', files['clean.bmp']);
    await h.waitForPanel(page, 0, /clean/);
    await page.click('#BitBtnRun');
    await h.answerSaveDialog(page, 'never.bmp');
    assert.deepEqual(await h.closeBox(page), { error: false, caption: 'velmic', text: 'Message file is NOT Ready' });
    await h.chooseFile(page, '#BitBtnMessage', files['notes.txt']);
    await h.waitForPanel(page, 2, /^Message Size: /);
    await page.click('#BitBtnRun');
    await h.answerSaveDialog(page, null);
    assert.equal((await h.closeBox(page)).text, 'CarrierSave file is NOT Ready');
  });

  it('refuses a message too large for the carrier with the design\'s box', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await hide(files['clean.bmp'], files['large.bin'], 'too-large.bmp');
    assert.deepEqual(await h.closeBox(page), {
      error: false,
      caption: 'velmic',
      text: 'large.bin too large\nor\nclean.bmp too small',
    });
    await h.noStaging(page);
  });

  it('reports a bitmap whose picture cannot be read in the loader\'s error box', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await h.chooseFile(page, '#BitBtnCarrier', files['truncated.bmp']);
    assert.deepEqual(await h.closeBox(page), { error: true, caption: 'velmic', text: 'Bitmap image is not valid.' });
    assert.equal(await h.panelText(page, 0), '');
    assert.equal(await page.$eval('#BitBtnRun', (button) => button.disabled), true);
  });

  it('cancels a large run on Esc and leaves no staging file', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await startLargeRun('cancelled.bmp');
    assert.equal(await h.panelText(page, 1), 'running...');
    await page.keyboard.press('Escape');
    assert.equal(await h.waitForPanel(page, 1, /^cancelled$/), 'cancelled');
    await h.noStaging(page);
    assert.equal(fs.readdirSync(downloads).includes('cancelled.bmp'), false);
  });

  it('refuses at once an output the browser\'s storage has no room for', async (test) => {
    if (browserName !== 'chromium') return test.skip('only Chromium lets a test set the storage\'s quota');
    page = await h.openPage(browser, browserName, server.address);
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(server.address).origin, quotaSize: 40000 });
    await hide(files['clean.bmp'], files['notes.txt'], 'no-room.bmp');
    assert.deepEqual(await h.closeBox(page), { error: false, caption: 'velmic', text: "Can't create file no-room.bmp" });
    assert.equal(await h.panelText(page, 1), 'Process status');
    await h.noStaging(page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(server.address).origin });
  });

  it('ends on Exit, cancelling the run under way first', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await startLargeRun('exited.bmp');
    await page.click('#BitBtnClose');
    await page.waitForSelector('#Closed:not([hidden])', { timeout: 20000 });
    assert.equal(await page.$eval('#FormMain', (window) => window.hidden), true);
    await h.noStaging(page);
  });

  it('removes a staging file that a closed page left behind', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await page.evaluate(async () => {
      const root = await navigator.storage.getDirectory();
      const staging = await root.getDirectoryHandle('staging', { create: true });
      await staging.getFileHandle('a-page-long-closed.1.part', { create: true });
    });
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
    await h.noStaging(page);
  });

  it('removes at its next start what a page closed in the middle of a run left', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await startLargeRun('closed-mid-run.bmp');
    assert.equal((await h.stagingFiles(page)).length, 1);
    await page.close();
    page = await h.openPage(browser, browserName, server.address);
    await h.noStaging(page);
  });

  it('leaves the staging file of a page still open alone, and removes it once that page closes', async () => {
    const elsewhere = await h.openPage(browser, browserName, server.address);
    // A run under way in another page: its file, marked by its lock.
    await elsewhere.evaluate(async () => {
      await new Promise((held) => navigator.locks.request('velmic-staging-elsewhere', () => (held(), new Promise(() => {}))));
      const staging = await (await navigator.storage.getDirectory()).getDirectoryHandle('staging', { create: true });
      await staging.getFileHandle('elsewhere.1.part', { create: true });
    });
    page = await h.openPage(browser, browserName, server.address);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.ok((await h.stagingFiles(page)).includes('elsewhere.1.part'));
    await elsewhere.close();
    await h.noStaging(page);
  });

  it('takes a bitmap dropped alone as the carrier; leaves several, or another file with no clean carrier', async () => {
    page = await h.openPage(browser, browserName, server.address);
    const drop = (...dropped) =>
      page.evaluate(
        (named) => {
          const transfer = new DataTransfer();
          for (const [fileName, base64] of named)
            transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], fileName));
          const target = document.getElementById('Image3');
          for (const type of ['dragenter', 'dragover', 'drop'])
            target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
        },
        dropped.map((name) => [path.basename(name), fs.readFileSync(name).toString('base64')]),
      );
    await drop(files['clean.bmp'], files['cryptic.bmp']);
    await drop(files['notes.txt']);
    await drop(files['cryptic.bmp']);
    assert.match(await h.waitForPanel(page, 0, /^Carrier: /), /cryptic/);
    assert.equal(await h.panelText(page, 2), `Message Size: ${fs.statSync(files['letter.pdf']).size}`);
    // The bitmap dropped alone was all that was read.
    await page.waitForFunction(() => document.body.dataset.busy === 'false' && document.body.dataset.workEnded);
    assert.equal(await page.evaluate(() => document.body.dataset.workEnded), '1');
  });

  it('opens and closes About and Help from the Help menu', async () => {
    page = await h.openPage(browser, browserName, server.address);
    await h.chooseMenuItem(page, 'Help1', 'About1');
    await page.waitForSelector('#FormAbout[open]');
    assert.equal(await page.$eval('#FormAbout [data-name="Label2"]', (label) => label.textContent), 'Version 3.20030415');
    await page.click('#FormAbout [data-name="Button1"]');
    await page.waitForFunction(() => !document.querySelector('#FormAbout').open);
    await h.chooseMenuItem(page, 'Help1', 'VelmicHelp1');
    await page.waitForSelector('#FormHelp[open]');
    assert.match(await page.$eval('#FormHelp [data-name="Label3"]', (label) => label.textContent), /^1\.点击Carrier/);
    await page.click('#FormHelp [data-name="Button1"]');
    await page.waitForFunction(() => !document.querySelector('#FormHelp').open);
    // The window answers again.
    await h.chooseFile(page, '#BitBtnCarrier', files['clean.bmp']);
    await h.waitForPanel(page, 0, /clean/);
  });

  it("turns the About window's link red over it and blue only over the background, stays open on Esc, and opens it", async () => {
    page = await h.openPage(browser, browserName, server.address);
    await page.evaluate(() => {
      window.openedAddresses = [];
      window.open = (address) => window.openedAddresses.push(address);
    });
    await h.chooseMenuItem(page, 'Help1', 'About1');
    await page.waitForSelector('#FormAbout[open]');
    // Esc goes to the rules, which leave the window open; the presses and
    // moves after it are answered after it.
    await page.keyboard.press('Escape');
    const link = '#FormAbout [data-name="Label1"]';
    // Every colour the link is given, in order.
    await page.evaluate((selector) => {
      const label = document.querySelector(selector);
      window.linkColours = [getComputedStyle(label).color];
      new MutationObserver(() => window.linkColours.push(getComputedStyle(label).color)).observe(label, {
        attributes: true,
        attributeFilter: ['style'],
      });
    }, link);
    const moveOnto = async (selector) => {
      const box = await (await page.$(selector)).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    };
    const background = async () => {
      const box = await (await page.$('#FormAbout .client')).boundingBox();
      await page.mouse.move(box.x + 4, box.y + 4);
    };
    const blue = 'rgb(0, 0, 255)';
    const red = 'rgb(255, 0, 0)';
    // Another control leaves it blue; from the link, other controls leave it
    // red, so going back onto the link changes nothing.
    for (const over of ['Label2', null, 'Label1', 'Label2', 'Button1', 'Image1', 'Label1', null]) {
      await (over ? moveOnto(`#FormAbout [data-name="${over}"]`) : background());
    }
    // Opening the link comes back after every colour the moves before gave.
    await page.click(link);
    await page.waitForFunction(() => window.openedAddresses.length === 1, { timeout: 5000 });
    const address = await page.$eval(link, (label) => label.textContent);
    assert.deepEqual(await page.evaluate(() => window.openedAddresses), [address]);
    assert.deepEqual(await page.evaluate(() => window.linkColours), [blue, red, blue, red]);
    assert.equal(await page.$eval('#FormAbout', (dialog) => dialog.open), true);
  });

  it('keeps no mix of two versions for offline use, from a host caught between them', async () => {
    // One file is already the next version's, not the one the service worker lists.
    const mixed = path.join(work, 'mixed-page');
    fs.cpSync(pageFolder, mixed, { recursive: true });
    fs.appendFileSync(path.join(mixed, 'page.css'), '\n/* the next version */\n');
    const mixedServer = await h.servePage(mixed);
    try {
      page = await h.openPage(browser, browserName, mixedServer.address);
      const kept = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.register('service-worker.js');
        const worker = registration.installing || registration.waiting || registration.active;
        while (worker.state === 'installing') await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
        const mixing = [];
        for (const name of await caches.keys()) {
          const style = await (await caches.open(name)).match('page.css');
          if (style && (await style.text()).includes('the next version')) mixing.push(name);
        }
        return mixing;
      });
      assert.deepEqual(kept, [], 'no cache holds the next version\'s file among this one\'s');
    } finally {
      mixedServer.stop();
    }
  });

  it('asks for nothing but its own files, and works offline once opened', async () => {
    server.forgetRequests();
    page = await h.openPage(browser, browserName, server.address, { beforeLoad: replaceSavePicker });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await hide(files['clean.bmp'], files['notes.txt'], 'online.bmp');
    await h.closeBox(page);

    const own = new Set(['/', '/index.html', '/page.js', '/page.css', '/worker.js', '/velmic.js', '/velmic.wasm',
      '/velmic.svg', '/manifest.webmanifest', '/service-worker.js']);
    const strangers = page.requested.filter((url) => !url.startsWith(server.address) && !url.startsWith('blob:'));
    assert.deepEqual(strangers, []);
    for (const request of server.requests()) assert.ok(own.has(request.path), `${request.path} is the page's`);
    // Nor could it: its policy refuses every other origin, in the page and in
    // its worker, which takes its policy from the server alone (Firefox's
    // driver cannot reach into a worker).
    page.probedAddress = 'http://198.51.100.7/';
    const realms = browserName === 'chromium' ? [page, ...page.workers()] : [page];
    for (const realm of realms) {
      const refused = await realm.evaluate(async (address) => {
        const violation = new Promise((resolve) => {
          self.addEventListener('securitypolicyviolation', (event) => resolve(event.effectiveDirective), { once: true });
          setTimeout(() => resolve('no violation'), 3000);
        });
        const fetched = await fetch(address).then(() => 'answered', () => 'failed');
        return [fetched, await violation];
      }, page.probedAddress);
      assert.deepEqual(refused, ['failed', 'connect-src']);
    }

    // No server at all: the service worker has every file.
    server.stop();
    server = null;
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
    await h.chooseFile(page, '#BitBtnCarrier', files['cryptic.bmp']);
    assert.match(await h.waitForPanel(page, 0, /^Carrier: /), /cryptic/);
  });
});
