// The page: it draws the windows by their designs, which the worker hands
// it from the window's rules, shows what the rules say, and hands every
// press, key and choice back to them. It holds no rule: the texts, the
// enabled states, the order of checks and every decision are the rules'
// (worker.js runs them). Each element carries its design name as its id,
// and in the About and Help windows, whose names repeat those of the main
// window, as data-name.
'use strict';

const worker = new Worker('worker.js');
const send = (message) => worker.postMessage(message);

let designs; // the windows' designs: main, about, help
const controls = new Map(); // the main window's elements by design name
const panels = []; // StatusBar1's panels by index
const previews = []; // the previews by the rules' numbering

// While a box or dialog of the page is open, the main window answers nothing.
let modalDepth = 0;

function element(tag, className, parent) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (parent) parent.appendChild(made);
  return made;
}

function place(target, [left, top, width, height]) {
  Object.assign(target.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
}

function applyFont(target, font) {
  if (!font) return;
  target.style.fontFamily = `"${font.face}", var(--fallback-${font.face.includes('Times') ? 'serif' : 'sans'})`;
  target.style.fontSize = `${font.pixelHeight}px`;
  target.style.fontWeight = font.bold ? 'bold' : 'normal';
  target.style.textDecoration = font.underline ? 'underline' : 'none';
}

// "&Exit": the letter after the ampersand is the key that presses it.
function captionInto(target, caption) {
  const at = caption.indexOf('&');
  if (at < 0 || at === caption.length - 1) {
    target.append(caption);
    return;
  }
  target.append(caption.slice(0, at));
  element('u', null, target).textContent = caption[at + 1];
  target.append(caption.slice(at + 2));
  target.accessKey = caption[at + 1].toLowerCase();
}

function programIcon(parent) {
  const icon = element('img', 'program-icon', parent);
  icon.src = 'velmic.svg';
  icon.alt = '';
  icon.width = 32;
  icon.height = 32;
  return icon;
}

// One control of a design, made in a window's client area.
function makeControl(control, client, onAction) {
  let made;
  switch (control.kind) {
    case 'LinePanel':
      made = element('div', 'line', client);
      break;
    case 'BitmapButton':
    case 'Button':
      made = element('button', 'button', client);
      made.type = 'button';
      if (control.closeGlyph) element('span', 'close-glyph', made).textContent = '\u2715';
      captionInto(made, control.caption);
      made.disabled = !control.enabled;
      made.addEventListener('click', () => onAction(control, made));
      break;
    case 'Image':
      made = element('div', 'image', client);
      if (control.programIcon) programIcon(made);
      break;
    case 'StatusBar':
      made = element('div', 'status-bar', client);
      control.panels.forEach((panel, index) => {
        const shown = element('div', 'panel', made);
        shown.dataset.panel = String(index);
        if (index < control.panels.length - 1) shown.style.width = `${panel.width}px`;
        element('div', 'fill', shown);
        element('span', 'mark', shown);
        element('span', 'text', shown).textContent = panel.initialText;
        shown.style.setProperty('--tooltip-line', `${control.toolTipLineLength}ch`);
        panels.push(shown);
      });
      break;
    default:
      made = element('div', 'label', client);
      made.textContent = control.caption;
      applyFont(made, control.font);
      if (control.colour) made.style.color = control.colour;
      if (control.action !== 'None') made.addEventListener('click', () => onAction(control, made));
  }
  if (control.pointingHand) made.classList.add('link');
  place(made, control.rect);
  made.hidden = !control.visible;
  return made;
}

// The main window: its menu bar, then its client area with the controls.
function buildMainWindow(design, previewNames) {
  document.title = design.caption;
  const frame = document.getElementById(design.name);
  applyFont(frame, design.font);
  const menuBar = element('div', 'menu-bar', frame);
  menuBar.id = design.menuName;
  menuBar.setAttribute('role', 'menubar');
  for (const entry of design.menu) buildMenuEntry(entry, menuBar, true);
  fitToScreen(frame, design.client[0]);
  takeDrops(frame);

  const client = element('div', 'client', frame);
  place(client, [0, 0, ...design.client]);
  client.style.position = 'relative';
  for (const control of design.controls) {
    const made = makeControl(control, client, (pressed) => pressControl(pressed.name));
    made.id = control.name;
    controls.set(control.name, made);
  }
  for (const name of previewNames) previews.push(controls.get(name));

  // The buttons are the tab order; the arrow keys also stop on the lines
  // and the status bar, which the rules tell the way to.
  design.focusOrder.forEach((name, index) => {
    const stop = controls.get(name);
    stop.tabIndex = stop.tagName === 'BUTTON' ? index + 1 : -1;
    stop.dataset.focusStop = name;
    stop.addEventListener('keydown', (event) => focusKey(event, name));
  });
}

// A screen narrower than the window, a phone's, shows it smaller and whole;
// its pixels stay the design's.
function fitToScreen(frame, width) {
  const fit = () => {
    const room = document.documentElement.clientWidth - 16;
    frame.style.zoom = room < width + 2 ? String(room / (width + 2)) : '';
  };
  fit();
  window.addEventListener('resize', fit);
}

function buildMenuEntry(entry, parent, onBar) {
  if (entry.kind === 'Separator') {
    const line = element('div', 'menu-separator', parent);
    line.id = entry.name;
    line.setAttribute('role', 'separator');
    return;
  }
  const item = element('button', onBar ? 'menu-title' : 'menu-item', parent);
  item.type = 'button';
  item.id = entry.name;
  item.tabIndex = -1;
  item.setAttribute('role', 'menuitem');
  item.disabled = !entry.enabled;
  if (entry.checked !== null) {
    item.setAttribute('aria-checked', String(entry.checked));
    element('span', 'check', item).textContent = entry.checked ? '\u2713' : '';
  }
  captionInto(element('span', 'caption', item), entry.caption);
  if (entry.kind === 'Submenu') {
    const menu = element('div', 'menu', parent);
    menu.id = `${entry.name}Menu`;
    menu.setAttribute('role', 'menu');
    menu.hidden = true;
    for (const inner of entry.entries) buildMenuEntry(inner, menu, false);
    item.setAttribute('aria-haspopup', 'menu');
    item.addEventListener('click', () => openMenu(menu.hidden ? menu : null, item));
    item.addEventListener('mouseenter', () => {
      if (openedMenu && openedMenu !== menu) openMenu(menu, item);
    });
    return;
  }
  // What choosing it does is the rules' (an item shown for information
  // does nothing, not even to its check mark).
  item.addEventListener('click', () => {
    openMenu(null);
    pressControl(entry.name);
  });
}

let openedMenu = null;
function openMenu(menu, title) {
  if (openedMenu) openedMenu.hidden = true;
  openedMenu = menu;
  if (!menu) return;
  menu.style.left = `${title.offsetLeft}px`;
  menu.hidden = false;
}
document.addEventListener('pointerdown', (event) => {
  if (openedMenu && !event.target.closest('.menu-bar')) openMenu(null);
});

function pressControl(name) {
  if (modalDepth > 0) return;
  send({ type: 'event', name });
}

function focusKey(event, name) {
  const moves = { ArrowRight: 'Next', ArrowDown: 'Next', ArrowLeft: 'Previous', ArrowUp: 'Previous' };
  if (moves[event.key]) {
    event.preventDefault();
    send({ type: 'event', name: `Focus:${moves[event.key]}:${name}` });
  } else if (event.key === 'Enter' && event.currentTarget.tagName !== 'BUTTON') {
    event.preventDefault();
    send({ type: 'event', name: `Focus:Enter:${name}` });
  }
}

// What is dropped on the window goes to the rules, which take a file
// dropped alone as the carrier or the message, or leave it, as the
// window's own drops go. It is always copied, never moved: the page only
// reads it.
function takeDrops(frame) {
  frame.addEventListener('dragover', (event) => {
    if (!event.dataTransfer.types.includes('Files') || modalDepth > 0) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  frame.addEventListener('drop', (event) => {
    event.preventDefault();
    if (modalDepth === 0) send({ type: 'drop', files: [...event.dataTransfer.files] });
  });
}

document.addEventListener('keydown', (event) => {
  if (event.key !== 'Escape' || modalDepth > 0) return;
  if (openedMenu) return openMenu(null);
  send({ type: 'event', name: 'Escape' });
});

// The About and Help windows, made once and shown modally.
function buildInfoWindow(design) {
  const dialog = element('dialog', 'info-window', document.body);
  dialog.id = design.name;
  element('div', 'caption-bar', dialog).textContent = design.caption;
  const client = element('div', 'client', dialog);
  place(client, [0, 0, ...design.client]);
  client.style.position = 'relative';
  applyFont(client, design.font);
  // Presses, and where the mouse moves, go to the window's rules, which
  // close the window, open the link or colour it.
  for (const control of design.controls) {
    const press = (pressed) => send({ type: 'event', name: `${design.name}:${pressed.name}` });
    const made = makeControl(control, client, press);
    made.dataset.name = control.name;
  }
  // Told when the mouse comes over another control or the background (no
  // name): moves over the same one tell the rules nothing new.
  let over = null;
  client.addEventListener('mousemove', (event) => {
    const control = event.target === client ? null : event.target.closest('[data-name]');
    const now = control ? control.dataset.name : '';
    if (now === over) return;
    over = now;
    send({ type: 'event', name: `${design.name}:MouseMove:${now}` });
  });
  dialog.addEventListener('close', () => (over = null));
  // Esc goes to the rules, not to the browser, which would close the window.
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    send({ type: 'event', name: `${design.name}:Escape` });
  });
  element('button', 'close-box', dialog.firstChild).addEventListener('click', () => dialog.close());
  return dialog;
}

function showModal(dialog) {
  modalDepth += 1;
  dialog.showModal();
  return new Promise((resolve) =>
    dialog.addEventListener(
      'close',
      () => {
        modalDepth -= 1;
        resolve();
      },
      { once: true },
    ),
  );
}

function openAddress(address) {
  window.open(address, '_blank', 'noopener,noreferrer');
}

// A box: the caption, the text and "OK"; an error box has the error sign.
function showBox({ error, caption, text }) {
  const dialog = element('dialog', error ? 'box error' : 'box', document.body);
  dialog.id = 'MessageBox';
  element('div', 'caption-bar', dialog).textContent = caption;
  const body = element('div', 'box-body', dialog);
  if (error) element('div', 'error-sign', body).textContent = '\u2715';
  element('div', 'box-text', body).textContent = text;
  const ok = element('button', 'button', dialog);
  ok.type = 'button';
  ok.textContent = 'OK';
  ok.addEventListener('click', () => dialog.close());
  const closed = showModal(dialog);
  ok.focus();
  return closed.then(() => dialog.remove());
}

// The browser's own open dialog: a file input, which the user's press on
// Carrier or Message opens. The design's filter becomes the types it
// offers; a browser shows no title and no initial name in it.
const picker = element('input', null, document.body);
picker.type = 'file';
picker.id = 'OpenDialog';
picker.hidden = true;
function acceptedTypes(filter) {
  const first = filter.split(';;')[0] || '';
  const patterns = first.match(/\*\.[A-Za-z0-9]+/g) || [];
  return patterns.map((pattern) => pattern.slice(1)).join(',');
}
function openDialog({ title, filter }) {
  picker.accept = acceptedTypes(filter);
  picker.dataset.title = title;
  picker.value = '';
  modalDepth += 1;
  return new Promise((resolve) => {
    const finish = (file) => {
      picker.removeEventListener('change', changed);
      picker.removeEventListener('cancel', cancelled);
      modalDepth -= 1;
      resolve(file);
    };
    const changed = () => finish(picker.files[0] || null);
    const cancelled = () => finish(null);
    picker.addEventListener('change', changed);
    picker.addEventListener('cancel', cancelled);
    picker.click();
  });
}

// The page's own save dialog: the design's title, a name field holding
// the name the rules propose, OK and Cancel. The file itself is handed
// over only once the run has made it (handOver).
function saveDialog({ title, defaultSuffix, initialName }) {
  const dialog = element('dialog', 'save-dialog', document.body);
  dialog.id = 'SaveDialog';
  element('div', 'caption-bar', dialog).textContent = title;
  const form = element('form', null, dialog);
  form.method = 'dialog';
  const label = element('label', null, form);
  label.textContent = 'File name: ';
  const field = element('input', null, label);
  field.id = 'SaveDialogName';
  field.value = initialName;
  field.spellcheck = false;
  const buttons = element('div', 'dialog-buttons', form);
  const ok = element('button', 'button', buttons);
  ok.id = 'SaveDialogOk';
  ok.value = 'ok';
  ok.textContent = 'OK';
  const cancel = element('button', 'button', buttons);
  cancel.id = 'SaveDialogCancel';
  cancel.value = 'cancel';
  cancel.textContent = 'Cancel';
  const closed = showModal(dialog);
  field.focus();
  field.select();
  return closed.then(() => {
    const name = dialog.returnValue === 'ok' ? withSuffix(field.value.trim(), defaultSuffix) : null;
    dialog.remove();
    return name || null;
  });
}
// A typed name without an extension gets the dialog's own, as a desktop
// save dialog gives it.
function withSuffix(name, suffix) {
  if (!name || !suffix || /\.[^./\\]+$/.test(name)) return name;
  return `${name}.${suffix}`;
}

// Outputs complete, to hand over at the next press of the user's: the
// browser lets a page open its save picker only then.
let pendingOutput = null;
async function handOver() {
  const output = pendingOutput;
  pendingOutput = null;
  if (!output) return;
  if (typeof window.showSaveFilePicker === 'function') {
    try {
      const handle = await window.showSaveFilePicker({ suggestedName: output.name });
      await output.file.stream().pipeTo(await handle.createWritable());
      send({ type: 'handedOver', staging: output.staging });
      return;
    } catch (error) {
      if (error.name === 'AbortError') return send({ type: 'handedOver', staging: output.staging });
      // Refused without the user's press: a download instead.
    }
  }
  const link = element('a', null, document.body);
  link.href = URL.createObjectURL(output.file);
  link.download = output.name;
  link.click();
  link.remove();
  send({ type: 'downloaded', staging: output.staging });
}

function drawPreview(preview, { width, height, rgba }) {
  const shown = previews[preview];
  shown.replaceChildren();
  if (width === 0 || height === 0) return;
  const canvas = element('canvas', null, shown);
  canvas.width = width;
  canvas.height = height;
  canvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
  fitPreview(shown);
}
// Stretched, the picture fills the control; otherwise it is drawn at its
// own size in the centre.
function fitPreview(shown) {
  const canvas = shown.querySelector('canvas');
  if (!canvas) return;
  const stretched = shown.dataset.stretch === 'true';
  canvas.style.width = stretched ? '100%' : `${canvas.width / window.devicePixelRatio}px`;
  canvas.style.height = stretched ? '100%' : `${canvas.height / window.devicePixelRatio}px`;
}

function setPanelText(panel, text) {
  panels[panel].querySelector('.text').textContent = text;
}

function onMessage(message) {
  switch (message.type) {
    case 'designs':
      designs = message.designs;
      buildMainWindow(designs.main, designs.previews);
      designs.about.dialog = buildInfoWindow(designs.about);
      designs.help.dialog = buildInfoWindow(designs.help);
      return;
    case 'ready':
      document.body.dataset.ready = 'true';
      send({ type: 'event', name: 'FormActivate' });
      return;
    case 'panelText':
      return setPanelText(message.panel, message.text);
    case 'panelToolTip':
      return (panels[message.panel].dataset.tooltip = message.text);
    case 'panelMark': {
      const shown = panels[message.panel];
      shown.dataset.mark = ['none', 'warning', 'error'][message.mark];
      shown.style.setProperty('--error-colour', message.colour);
      return;
    }
    case 'panelProgress': {
      const shown = panels[message.panel];
      shown.dataset.progress = message.permille < 0 ? '' : String(message.permille);
      shown.querySelector('.fill').style.width = message.permille < 0 ? '0' : `${message.permille / 10}%`;
      return;
    }
    case 'showPreview':
      return (previews[message.preview].hidden = !message.shown);
    case 'sizePreview': {
      const shown = previews[message.preview];
      shown.style.width = `${message.width}px`;
      shown.style.height = `${message.height}px`;
      shown.dataset.stretch = String(message.stretch);
      return fitPreview(shown);
    }
    case 'fillPreview':
      return drawPreview(message.preview, message);
    case 'enable':
      return (document.getElementById(message.name).disabled = !message.enabled);
    case 'focus':
      return controls.get(message.name).focus();
    case 'working':
      // The pointer shows work under way; how many times it has ended is
      // what a test waits on.
      document.body.dataset.busy = String(message.working);
      if (!message.working) document.body.dataset.workEnded = String(Number(document.body.dataset.workEnded || 0) + 1);
      return;
    case 'closeWindow':
      return closePage();
    case 'endProgram':
      for (const open of document.querySelectorAll('dialog[open]')) open.close();
      picker.dispatchEvent(new Event('cancel'));
      return closePage();
    case 'openAddress':
      return openAddress(message.address);
    case 'showAbout':
      return showModal(designs.about.dialog);
    case 'showHelp':
      return showModal(designs.help.dialog);
    case 'closeInfoWindow':
      return document.getElementById(message.window).close();
    case 'labelColour':
      return (document.querySelector(`#${message.window} [data-name="${message.label}"]`).style.color = message.colour);
    case 'box':
      return showBox(message).then(() => {
        handOver();
        send({ type: 'answer', question: message.question });
      });
    case 'openDialog':
      return openDialog(message).then((file) => send({ type: 'answer', question: message.question, value: file }));
    case 'saveDialog':
      return saveDialog(message).then((name) => send({ type: 'answer', question: message.question, value: name }));
    case 'output':
      pendingOutput = message;
      return;
    case 'unsupported':
      return unsupported(message.missing);
    case 'failed':
      return stopped(message.text);
  }
}
worker.onmessage = ({ data }) => onMessage(data);

// Exit: a page cannot end its browser. Installed, it closes its own
// window; in a tab, which is the user's, it says it has ended.
function closePage() {
  if (matchMedia('(display-mode: standalone)').matches) window.close();
  document.getElementById('FormMain').hidden = true;
  document.getElementById('Closed').hidden = false;
}

// The program itself failed (a fault of Velmic's own, never a file's): the
// window can no longer be trusted, so it goes, and the page says why.
function stopped(text) {
  console.error(text);
  document.getElementById('FormMain').hidden = true;
  const notice = document.getElementById('Stopped');
  notice.querySelector('.reason').textContent = text;
  notice.hidden = false;
}

function unsupported(missing) {
  document.getElementById('FormMain').hidden = true;
  const notice = document.getElementById('Unsupported');
  notice.querySelector('.missing').textContent = missing.join(', ');
  notice.hidden = false;
}

send({ type: 'start', scale: window.devicePixelRatio });
matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () =>
  send({ type: 'scale', scale: window.devicePixelRatio }),
);

if ('serviceWorker' in navigator) navigator.serviceWorker.register('service-worker.js').catch(() => {});
