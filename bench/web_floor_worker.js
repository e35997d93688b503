// The browser's own floor for the page's runs, served beside the page by
// the page's benchmark (bench/web_bench.js): the carrier read through the
// same file API the page reads it with (the picked file's stream, into one
// buffer used again and again), and as
// many bytes as the run writes written to the same storage (a staging file
// of the origin's, through a sync access handle, flushed and closed), with
// no work between.
'use strict';

self.onmessage = async ({ data: { file, writtenPerRead } }) => {
  const root = await navigator.storage.getDirectory();
  const handle = await root.getFileHandle('floor.out', { create: true });
  const access = await handle.createSyncAccessHandle();
  access.truncate(0);
  const start = performance.now();
  const reader = file.stream().getReader({ mode: 'byob' });
  let buffer = new ArrayBuffer(1024 * 1024);
  let read = 0;
  let written = 0;
  for (let ended = false; !ended;) {
    // The buffer filled, then written at once, as the page writes blocks.
    let filled = 0;
    while (filled < buffer.byteLength) {
      const { done, value } = await reader.read(new Uint8Array(buffer, filled));
      // The buffer comes back even with the end.
      buffer = value.buffer;
      if (done) {
        ended = true;
        break;
      }
      filled += value.length;
    }
    read += filled;
    // A hiding writes what it reads; a recovery an eighth of it.
    const due = Math.floor(read * writtenPerRead) - written;
    written += access.write(new Uint8Array(buffer, 0, due), { at: written });
  }
  access.flush();
  access.close();
  const seconds = (performance.now() - start) / 1000;
  await root.removeEntry('floor.out');
  self.postMessage({ seconds, read, written });
};
