// The README's pictures of the page in Chromium (scripts/render-web-pictures):
// at start, after hiding, and its completion box, with the landscape the
// desktop's pictures show.
//
//   node render_pictures.js --page FOLDER --out FOLDER
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const h = require('./harness');

// The desktop pictures' landscape: a sky, a sun and two hills.
function landscape(x, y) {
  const inside = (cx, cy, rx, ry) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1;
  if (inside(300, 260, 160, 100)) return [40, 120, 50];
  if (inside(70, 240, 150, 100)) return [60, 150, 60];
  if (inside(280, 60, 30, 30)) return [255, 210, 60];
  const t = Math.min(1, y / 160);
  return [40 + 130 * t, 90 + 120 * t, 200 + 50 * t].map(Math.round);
}

(async () => {
  const out = path.resolve(h.option('out', path.join(__dirname, '../../docs/pictures')));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmic-web-pictures-'));
  const server = await h.servePage(path.resolve(h.option('page')));
  const browser = await h.launch('chromium', { downloads: work });
  try {
    const page = await h.openPage(browser, 'chromium', server.address, {
      beforeLoad: () => {
        window.showSaveFilePicker = async () => {
          throw new DOMException('The user aborted a request.', 'AbortError');
        };
      },
    });
    await page.setViewport({ width: 580, height: 400 });
    const carrier = path.join(work, 'landscape.bmp');
    const message = path.join(work, 'notes.txt');
    fs.writeFileSync(carrier, h.bitmap(360, 240, landscape));
    fs.writeFileSync(message, 'Meet at the old mill at noon.\n');
    const window = await page.$('#FormMain');
    await window.screenshot({ path: path.join(out, 'web-main-start.png') });
    await h.chooseAndRead(page, '#BitBtnCarrier', carrier);
    await h.chooseAndRead(page, '#BitBtnMessage', message);
    await page.click('#BitBtnRun');
    await page.waitForSelector('#SaveDialog[open]');
    await page.$eval('#SaveDialogName', (field) => (field.value = 'hidden.bmp'));
    await page.click('#SaveDialogOk');
    await page.waitForSelector('#MessageBox[open]', { timeout: 20000 });
    await page.screenshot({ path: path.join(out, 'web-completion-box.png') });
    await h.closeBox(page);
    await page.mouse.move(0, 0);
    await window.screenshot({ path: path.join(out, 'web-main-after-hiding.png') });
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
