// The calls of page_calls.h, as the C++ side of the page makes them:
// each turns its arguments into JavaScript values and hands them to the
// worker's side of the page (Module.velmicPage, worker.js), and turns the
// answer back. Those that wait return the worker's promise; the worker
// makes them suspend the caller's stack (WebAssembly.Suspending).
mergeInto(LibraryManager.library, {
  $velmicNewText__deps: ['malloc'],
  $velmicNewText: function (text) {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  },
  // Copies 0xAARRGGBB words into new memory of the program's.
  $velmicNewPixels__deps: ['malloc'],
  $velmicNewPixels: function (picture, widthPointer, heightPointer) {
    if (!picture) return 0;
    const pointer = _malloc(picture.pixels.byteLength);
    HEAPU8.set(new Uint8Array(picture.pixels.buffer, picture.pixels.byteOffset, picture.pixels.byteLength), pointer);
    HEAP32[widthPointer >> 2] = picture.width;
    HEAP32[heightPointer >> 2] = picture.height;
    return pointer;
  },

  velmic_page_designs: function (json) { Module.velmicPage.designs(JSON.parse(UTF8ToString(json))); },
  velmic_page_panel_text: function (panel, text) { Module.velmicPage.panelText(panel, UTF8ToString(text)); },
  velmic_page_panel_tooltip: function (panel, text) { Module.velmicPage.panelToolTip(panel, UTF8ToString(text)); },
  velmic_page_panel_mark: function (panel, mark, colour) {
    Module.velmicPage.panelMark(panel, mark, '#' + colour.toString(16).padStart(6, '0'));
  },
  velmic_page_panel_progress: function (panel, permille) { Module.velmicPage.panelProgress(panel, permille); },
  velmic_page_show_preview: function (preview, shown) { Module.velmicPage.showPreview(preview, !!shown); },
  velmic_page_size_preview: function (preview, width, height, stretch) {
    Module.velmicPage.sizePreview(preview, width, height, !!stretch);
  },
  velmic_page_fill_preview: function (preview, pixels, width, height, hasAlpha) {
    const words = HEAPU32.slice(pixels >> 2, (pixels >> 2) + width * height);
    Module.velmicPage.fillPreview(preview, words, width, height, !!hasAlpha);
  },
  velmic_page_enable_action: function (action, enabled) {
    Module.velmicPage.enableAction(UTF8ToString(action), !!enabled);
  },
  velmic_page_working: function (working) { Module.velmicPage.working(!!working); },
  velmic_page_focus: function (name) { Module.velmicPage.focus(UTF8ToString(name)); },
  velmic_page_close_window: function () { Module.velmicPage.closeWindow(); },
  velmic_page_end_program: function () { Module.velmicPage.endProgram(); },
  velmic_page_open_address: function (address) { Module.velmicPage.openAddress(UTF8ToString(address)); },
  velmic_page_show_about: function () { Module.velmicPage.showAbout(); },
  velmic_page_show_help: function () { Module.velmicPage.showHelp(); },
  velmic_page_job_posted: function (window) { Module.velmicPage.jobPosted(window); },
  velmic_page_job_ready: function (runner) { Module.velmicPage.jobReady(runner); },
  velmic_page_runner_gone: function (runner) { Module.velmicPage.runnerGone(runner); },

  velmic_page_show_box: function (error, caption, text) {
    return Module.velmicPage.showBox(!!error, UTF8ToString(caption), UTF8ToString(text));
  },
  velmic_page_open_dialog: function (title, filter, initialName) {
    return Module.velmicPage.openDialog(UTF8ToString(title), UTF8ToString(filter), UTF8ToString(initialName));
  },
  velmic_page_save_dialog__deps: ['$velmicNewText'],
  velmic_page_save_dialog: function (title, filter, defaultSuffix, initialName) {
    return Module.velmicPage
      .saveDialog(UTF8ToString(title), UTF8ToString(filter), UTF8ToString(defaultSuffix), UTF8ToString(initialName))
      .then((name) => (name === null ? 0 : velmicNewText(name)));
  },

  velmic_file_name__deps: ['$velmicNewText'],
  velmic_file_name: function (file) { return velmicNewText(Module.velmicPage.fileName(file)); },
  velmic_file_size: function (file) { return Module.velmicPage.fileSize(file); },
  velmic_file_modified: function (file) { return Module.velmicPage.fileModified(file); },
  velmic_file_open: function (file) { return Module.velmicPage.openReader(file); },
  velmic_file_close: function (reader) { Module.velmicPage.closeReader(reader); },
  velmic_file_take: function (reader, buffer, size) {
    return Module.velmicPage.take(reader, (bytes, offset) => HEAPU8.set(bytes, buffer + offset), size);
  },
  velmic_file_read: function (reader, buffer, size) {
    return Module.velmicPage.read(reader, (bytes, offset) => HEAPU8.set(bytes, buffer + offset), size);
  },
  velmic_file_skip: function (reader, count) { return Module.velmicPage.skip(reader, count); },

  velmic_output_create: function (name, sizeAtMost) {
    return Module.velmicPage.createOutput(UTF8ToString(name), sizeAtMost);
  },
  velmic_output_write: function (output, data, size) {
    return Module.velmicPage.write(output, HEAPU8.subarray(data, data + size));
  },
  velmic_output_commit: function (output, name) { return Module.velmicPage.commit(output, UTF8ToString(name)); },
  velmic_output_discard: function (output) { Module.velmicPage.discard(output); },

  velmic_picture_icon__deps: ['$velmicNewPixels'],
  velmic_picture_icon: function (file, widthPointer, heightPointer) {
    return Module.velmicPage.decodeIcon(file).then((picture) => {
      if (picture === undefined) HEAP32[widthPointer >> 2] = -1;
      return velmicNewPixels(picture, widthPointer, heightPointer);
    });
  },
  velmic_picture_embedded__deps: ['$velmicNewPixels'],
  velmic_picture_embedded: function (bytes, size, format, maxWidth, maxHeight, widthPointer, heightPointer) {
    const copy = HEAPU8.slice(bytes, bytes + size);
    return Module.velmicPage
      .decodeEmbedded(copy, format === 1 ? 'image/jpeg' : 'image/png', maxWidth, maxHeight)
      .then((picture) => velmicNewPixels(picture, widthPointer, heightPointer));
  },
});
