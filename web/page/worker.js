// The page's worker: it runs the window's rules and the codec (velmic.wasm),
// keeps the files the user chose and the outputs being written, and talks
// to the page (page.js), which draws. Nothing here decides what the user
// sees: every text and state comes from the rules.
//
// The rules call the page synchronously, as the desktop's toolkits answer
// them, while a browser answers its dialogs and files later. WebAssembly's
// promise integration bridges the two: a call that waits suspends the
// WebAssembly stack that made it and resumes it with the answer, while the
// worker goes on taking messages. Two stacks are entered that way (see
// web/src/page_stacks.h): the window's, for the page's events and the jobs
// posted to the window, one at a time, and the work's, for reading and
// writing files.
'use strict';

importScripts('velmic.js');

// The calls of page_calls.h that wait, and the ways in that may wait.
const WAITING_CALLS = [
  'velmic_page_show_box', 'velmic_page_open_dialog', 'velmic_page_save_dialog', 'velmic_file_read',
  'velmic_output_create', 'velmic_output_commit', 'velmic_picture_icon', 'velmic_picture_embedded',
];
const WAITING_WAYS_IN = ['velmic_event', 'velmic_run_posted', 'velmic_run_job', 'velmic_drop'];
const WORK_STACK_SIZE = 1024 * 1024;
// Where the outputs are written until they are handed over, in the page's
// origin-private storage.
const STAGING_FOLDER = 'staging';
const STAGING_LOCK_PREFIX = 'velmic-staging-';

// The browser's refusals in the page's words (browser_file_system.cpp).
const Failure = { NoRoom: 1, NotFound: 2, NotReadable: 3, InUse: 4, NotAllowed: 5, Other: 6 };
function failureOf(error) {
  switch (error && error.name) {
    case 'QuotaExceededError': return -Failure.NoRoom;
    case 'NotFoundError': return -Failure.NotFound;
    case 'NotReadableError': return -Failure.NotReadable;
    case 'NoModificationAllowedError': return -Failure.InUse;
    case 'NotAllowedError':
    case 'SecurityError': return -Failure.NotAllowed;
    default: return -Failure.Other;
  }
}

let program; // the module
let windowStack; // the window's stack: the runtime's own
let workStack; // the work's: memory of its own
let formMain; // the C++ window, TFormMain

const send = (message, transfer) => postMessage(message, transfer || []);

// Questions to the page, answered by an 'answer' message with their number.
let lastQuestion = 0;
const questions = new Map();
function ask(message) {
  const question = ++lastQuestion;
  return new Promise((resolve) => {
    questions.set(question, resolve);
    send({ ...message, question });
  });
}

// The window's turns, one at a time, each to its end (a turn waiting for a
// dialog holds up the next), on the window's stack.
const windowTurns = [];
let windowBusy = false;
function windowTurn(turn) {
  windowTurns.push(turn);
  // Never from inside a call of the program's: the stack that made it must
  // be done with or suspended before another begins.
  if (!windowBusy) queueMicrotask(takeWindowTurns);
}
async function takeWindowTurns() {
  if (windowBusy) return;
  windowBusy = true;
  while (windowTurns.length > 0) {
    const turn = windowTurns.shift();
    program.stackRestore(windowStack);
    try {
      await turn();
    } catch (error) {
      failed(error);
    }
  }
  windowBusy = false;
}

function failed(error) {
  send({ type: 'failed', text: String(error && error.stack ? error.stack : error) });
}

function withText(text, call) {
  const size = program.lengthBytesUTF8(text) + 1;
  const pointer = program._malloc(size);
  program.stringToUTF8(text, pointer, size);
  return call(pointer).finally(() => program._free(pointer));
}

// The files the user chose, and the outputs once complete, by number.
let lastFile = 0;
const files = new Map();
function addFile(file) {
  files.set(++lastFile, file);
  return lastFile;
}

// Readers over files. A long run of reading is one stream from the
// reader's position, read into one buffer of the reader's own, again and
// again, so memory stays the same at any size, with nothing left for the
// garbage collector to catch up with; until a run is that long (a header,
// the rows a preview samples between skips), each read takes only the
// slice it asks for, at once, since a stream reads well ahead of where it is.
let lastReader = 0;
const readers = new Map();
const STREAMED_RUN = 1024 * 1024;
const SLICE_READ = 4096;
const STREAM_BUFFER = 1024 * 1024;

function takeFromPiece(reader, copy, wanted, copied) {
  const piece = reader.piece;
  const count = Math.min(wanted - copied, piece.length - reader.pieceOffset);
  copy(piece.subarray(reader.pieceOffset, reader.pieceOffset + count), copied);
  reader.pieceOffset += count;
  reader.position += count;
  reader.run += count;
  if (reader.pieceOffset === piece.length) reader.piece = null;
  return copied + count;
}

// The slice a read asks for, read at once: what a preview samples between
// skips, or the start of a file, takes no wait.
function slicePiece(reader, wanted) {
  const end = Math.min(reader.file.size, reader.position + Math.ceil(wanted / SLICE_READ) * SLICE_READ);
  const piece = new Uint8Array(sliceReader.readAsArrayBuffer(reader.file.slice(reader.position, end)));
  return piece.length > 0 ? piece : null;
}
const sliceReader = new FileReaderSync();

async function nextPiece(reader) {
  if (!reader.stream) reader.stream = reader.file.slice(reader.position).stream().getReader({ mode: 'byob' });
  // The buffer goes to the stream and comes back with the bytes in it, as
  // many times as it takes to fill it: each wait of the program's costs more
  // than the browser's own reads.
  let buffer = reader.buffer || new ArrayBuffer(STREAM_BUFFER);
  reader.buffer = null;
  let filled = 0;
  while (filled < buffer.byteLength) {
    const { done, value } = await reader.stream.read(new Uint8Array(buffer, filled));
    if (value) buffer = value.buffer;
    if (done) break;
    filled += value.length;
  }
  reader.buffer = buffer;
  return filled > 0 ? new Uint8Array(buffer, 0, filled) : null;
}

async function readOn(reader, copy, wanted, copied) {
  try {
    while (copied < wanted) {
      if (!reader.piece) {
        const piece = await nextPiece(reader);
        if (!piece) break;
        reader.piece = piece;
        reader.pieceOffset = 0;
      }
      copied = takeFromPiece(reader, copy, wanted, copied);
    }
    return copied;
  } catch (error) {
    dropStream(reader);
    return failureOf(error);
  }
}

function dropStream(reader) {
  if (reader.stream) reader.stream.cancel().catch(() => {});
  reader.stream = null;
  reader.piece = null;
  // A buffer a cancelled read still holds never comes back.
  reader.buffer = null;
}

// Outputs being written, by number, each to a staging file that a lock of
// this worker's marks as in use.
let lastOutput = 0;
const outputs = new Map();
const owner = self.crypto.randomUUID();
let stagingFolder;
let outputsWritten = 0;
// Complete outputs the page has handed over by a download, whose staging
// files the browser may still be reading: removed when the next run begins.
const downloaded = [];

async function openStaging() {
  const root = await navigator.storage.getDirectory();
  stagingFolder = await root.getDirectoryHandle(STAGING_FOLDER, { create: true });
  // Held as long as this worker lives; another page's worker leaves alone
  // what a held lock marks.
  navigator.locks.request(STAGING_LOCK_PREFIX + owner, () => new Promise(() => {}));
  await removeLeftovers();
}

// Staging files left by a page closed, or a browser that ended, in the
// middle of a run or before its output was handed over: each is removed
// once its page's lock is free, at once for a page long gone, or when a page
// still open (or still closing) ends.
async function removeLeftovers() {
  for await (const name of stagingFolder.keys()) {
    const fileOwner = name.split('.')[0];
    if (fileOwner !== owner) navigator.locks.request(STAGING_LOCK_PREFIX + fileOwner, () => removeStaging(name));
  }
}

// One block for every output, as one run writes at a time.
const WRITE_BLOCK = 1024 * 1024;
const writeBlock = new Uint8Array(WRITE_BLOCK);
function writeGathered(output) {
  const bytes = output.block.subarray(0, output.gathered);
  const written = output.access.write(bytes, { at: output.written });
  output.written += written;
  output.gathered = 0;
  if (written !== bytes.length) throw new DOMException('The storage took only part of a block.', 'QuotaExceededError');
}

function removeStaging(fileName) {
  return stagingFolder.removeEntry(fileName).catch(() => {});
}

async function decodedPixels(source, maxWidth, maxHeight) {
  const bitmap = await createImageBitmap(source, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  let width = bitmap.width;
  let height = bitmap.height;
  const scale = Math.min(1, maxWidth / width, maxHeight / height);
  width = Math.max(1, Math.floor(width * scale));
  height = Math.max(1, Math.floor(height * scale));
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d');
  context.imageSmoothingQuality = 'high';
  context.drawImage(bitmap, 0, 0, width, height);
  bitmap.close();
  const rgba = context.getImageData(0, 0, width, height).data;
  const pixels = new Uint32Array(width * height);
  for (let i = 0, k = 0; i < pixels.length; ++i, k += 4)
    pixels[i] = ((rgba[k + 3] << 24) | (rgba[k] << 16) | (rgba[k + 1] << 8) | rgba[k + 2]) >>> 0;
  return { width, height, pixels };
}

// What the C++ side asks of the worker, through browser_library.js.
const velmicPage = {
  panelText: (panel, text) => send({ type: 'panelText', panel, text }),
  panelToolTip: (panel, text) => send({ type: 'panelToolTip', panel, text }),
  panelMark: (panel, mark, colour) => send({ type: 'panelMark', panel, mark, colour }),
  panelProgress: (panel, permille) => send({ type: 'panelProgress', panel, permille }),
  showPreview: (preview, shown) => send({ type: 'showPreview', preview, shown }),
  sizePreview: (preview, width, height, stretch) => send({ type: 'sizePreview', preview, width, height, stretch }),
  fillPreview(preview, words, width, height, hasAlpha) {
    // As the canvas takes them: red, green, blue, alpha; a picture without
    // alpha is opaque whatever its alpha bytes say.
    const rgba = new Uint8ClampedArray(width * height * 4);
    for (let i = 0, k = 0; i < words.length; ++i, k += 4) {
      const word = words[i];
      rgba[k] = (word >>> 16) & 0xff;
      rgba[k + 1] = (word >>> 8) & 0xff;
      rgba[k + 2] = word & 0xff;
      rgba[k + 3] = hasAlpha ? word >>> 24 : 0xff;
    }
    send({ type: 'fillPreview', preview, width, height, rgba }, [rgba.buffer]);
  },
  enable: (name, enabled) => send({ type: 'enable', name, enabled }),
  working: (working) => send({ type: 'working', working }),
  focus: (name) => send({ type: 'focus', name }),
  closeWindow: () => send({ type: 'closeWindow' }),
  endProgram: () => send({ type: 'endProgram' }),
  openAddress: (address) => send({ type: 'openAddress', address }),
  showAbout: () => send({ type: 'showAbout' }),
  showHelp: () => send({ type: 'showHelp' }),
  closeInfoWindow: (window) => send({ type: 'closeInfoWindow', window }),
  labelColour: (window, label, colour) => send({ type: 'labelColour', window, label, colour }),
  designs: (designs) => send({ type: 'designs', designs }),

  // One turn runs every job posted before it.
  jobPosted(target) {
    if (postedTurnWaiting) return;
    postedTurnWaiting = true;
    windowTurn(() => {
      postedTurnWaiting = false;
      return program._velmic_run_posted(target);
    });
  },
  jobReady(runner) {
    setTimeout(() => {
      if (runner !== readyRunner) return;
      program.stackRestore(workStack);
      program._velmic_run_job(runner).catch(failed);
    });
    readyRunner = runner;
  },
  runnerGone(runner) {
    if (readyRunner === runner) readyRunner = 0;
  },

  showBox: (error, caption, text) => ask({ type: 'box', error, caption, text }).then(() => undefined),
  openDialog: (title, filter, initialName) =>
    ask({ type: 'openDialog', title, filter, initialName }).then((file) => (file ? addFile(file) : 0)),
  saveDialog: (title, filter, defaultSuffix, initialName) =>
    ask({ type: 'saveDialog', title, filter, defaultSuffix, initialName }),

  fileName: (file) => files.get(file).name,
  fileSize: (file) => files.get(file).size,
  fileModified: (file) => files.get(file).lastModified || 0,
  openReader(file) {
    readers.set(++lastReader, {
      file: files.get(file), position: 0, run: 0, stream: null, buffer: null, piece: null, pieceOffset: 0,
    });
    return lastReader;
  },
  closeReader(number) {
    const reader = readers.get(number);
    if (reader) dropStream(reader);
    readers.delete(number);
  },
  // What the piece in hand holds, copied at once.
  take(number, copy, wanted) {
    const reader = readers.get(number);
    return reader.piece ? takeFromPiece(reader, copy, wanted, 0) : 0;
  },
  // The browser waited for, when the file has more and the read is part of
  // a long run.
  read(number, copy, wanted) {
    const reader = readers.get(number);
    if (reader.position >= reader.file.size) return 0;
    if (reader.run >= STREAMED_RUN) return readOn(reader, copy, wanted, 0);
    try {
      reader.piece = slicePiece(reader, wanted);
      reader.pieceOffset = 0;
      return reader.piece ? takeFromPiece(reader, copy, wanted, 0) : 0;
    } catch (error) {
      reader.piece = null;
      return failureOf(error);
    }
  },
  skip(number, count) {
    const reader = readers.get(number);
    const skipped = Math.max(0, Math.min(count, reader.file.size - reader.position));
    if (reader.piece && reader.pieceOffset + skipped < reader.piece.length) {
      reader.pieceOffset += skipped;
    } else {
      dropStream(reader);
      reader.run = 0;
    }
    reader.position += skipped;
    return skipped;
  },

  async createOutput(name, sizeAtMost) {
    try {
      // The outputs handed over by a download before this run are done with.
      await Promise.all(downloaded.splice(0).map(removeStaging));
      if (sizeAtMost >= 0) {
        const { quota, usage } = await navigator.storage.estimate();
        if (sizeAtMost > quota - usage) return -Failure.NoRoom;
      }
      const fileName = `${owner}.${++outputsWritten}.part`;
      const handle = await stagingFolder.getFileHandle(fileName, { create: true });
      let access;
      try {
        access = await handle.createSyncAccessHandle();
      } catch (error) {
        await removeStaging(fileName);
        throw error;
      }
      outputs.set(++lastOutput, { handle, access, fileName, written: 0, block: writeBlock, gathered: 0 });
      return lastOutput;
    } catch (error) {
      return failureOf(error);
    }
  },
  // Gathered into blocks of WRITE_BLOCK bytes: each write costs Firefox
  // as much as a large one, whatever its size, while Chromium writes much
  // larger blocks more slowly.
  write(number, bytes) {
    const output = outputs.get(number);
    try {
      for (let at = 0; at < bytes.length;) {
        const count = Math.min(bytes.length - at, WRITE_BLOCK - output.gathered);
        output.block.set(bytes.subarray(at, at + count), output.gathered);
        output.gathered += count;
        at += count;
        if (output.gathered === WRITE_BLOCK) writeGathered(output);
      }
      return 0;
    } catch (error) {
      return failureOf(error);
    }
  },
  async commit(number, name) {
    const output = outputs.get(number);
    try {
      writeGathered(output);
      output.access.flush();
      output.access.close();
      const file = await output.handle.getFile();
      outputs.delete(number);
      send({ type: 'output', name, file, staging: output.fileName });
      return addFile(file);
    } catch (error) {
      return failureOf(error);
    }
  },
  discard(number) {
    const output = outputs.get(number);
    outputs.delete(number);
    try {
      output.access.close();
    } catch (error) {
      // Already closed by a failed commit.
    }
    removeStaging(output.fileName);
  },

  async decodeIcon(file) {
    const source = files.get(file);
    try {
      await source.slice(0, 1).arrayBuffer();
    } catch (error) {
      return undefined;
    }
    try {
      return await decodedPixels(source, Infinity, Infinity);
    } catch (error) {
      return null;
    }
  },
  async decodeEmbedded(bytes, type, maxWidth, maxHeight) {
    try {
      return await decodedPixels(new Blob([bytes], { type }), maxWidth, maxHeight);
    } catch (error) {
      return null;
    }
  },
};
let readyRunner = 0;
let postedTurnWaiting = false;

function answer(message) {
  const resolve = questions.get(message.question);
  questions.delete(message.question);
  if (resolve) resolve(message.value);
}

async function start(scale) {
  const missing = [];
  if (typeof WebAssembly.Suspending !== 'function' || typeof WebAssembly.promising !== 'function')
    missing.push('WebAssembly JavaScript Promise Integration');
  if (!self.FileSystemSyncAccessHandle) missing.push('origin-private files written from a worker');
  if (!navigator.locks) missing.push('Web Locks');
  if (missing.length > 0) return send({ type: 'unsupported', missing });

  await openStaging();
  program = await createVelmicModule({
    velmicPage,
    instantiateWasm(imports, receive) {
      for (const name of WAITING_CALLS) imports.env[name] = new WebAssembly.Suspending(imports.env[name]);
      WebAssembly.instantiateStreaming(fetch('velmic.wasm'), imports).then(({ instance }) => {
        const exports = { ...instance.exports };
        for (const name of WAITING_WAYS_IN) exports[name] = WebAssembly.promising(instance.exports[name]);
        receive({ exports });
      }, failed);
      return {};
    },
  });
  windowStack = program.stackSave();
  workStack = (program._malloc(WORK_STACK_SIZE) + WORK_STACK_SIZE) & ~15;
  formMain = program._velmic_start(scale);
  send({ type: 'ready' });
}

self.onmessage = ({ data: message }) => {
  switch (message.type) {
    case 'start': return start(message.scale).catch(failed);
    case 'event': return windowTurn(() => withText(message.name, (name) => program._velmic_event(formMain, name)));
    case 'drop': {
      const first = message.files.length > 0 ? addFile(message.files[0]) : 0;
      return windowTurn(() => program._velmic_drop(formMain, first, message.files.length));
    }
    case 'answer': return answer(message);
    case 'scale': return program._velmic_set_scale(formMain, message.scale);
    case 'handedOver': return removeStaging(message.staging);
    case 'downloaded': return downloaded.push(message.staging);
  }
};
