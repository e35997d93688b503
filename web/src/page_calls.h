// What the C++ side of the page asks of the JavaScript around it
// (browser_library.js): the drawing of the window, which the page does on
// its own thread, the dialogs and boxes, and the browser's files. Texts
// are UTF-8; sizes and positions are doubles, exact to 2^53 bytes.
//
// The calls marked "waits" return only once the page or the browser has
// answered: the stack that made them is suspended meanwhile (WebAssembly's
// promise integration), and the worker goes on answering the page, so the
// window's rules and the work may each run while the other waits. Each has
// a stack of its own in memory (page_stacks.h).
#pragma once

#include <cstdint>

extern "C" {

// The windows' designs, as JSON of {"main", "about", "help"}, and the
// previews' names by the numbers the calls below give them ("previews"):
// the page builds its elements by them.
void velmic_page_designs(const char* json);
// The window, drawn by the page.
void velmic_page_panel_text(int panel, const char* text);
void velmic_page_panel_tooltip(int panel, const char* text);
// mark: 0 none, 1 the warning sign, 2 the text in colour (0xRRGGBB).
void velmic_page_panel_mark(int panel, int mark, int colour);
// permille from 0 to 1000; -1: no fill.
void velmic_page_panel_progress(int panel, int permille);
void velmic_page_show_preview(int preview, int shown);
void velmic_page_size_preview(int preview, int width, int height, int stretch);
// width x height pixels as 0xAARRGGBB words, row by row from the top.
void velmic_page_fill_preview(int preview, const std::uint32_t* pixels, int width, int height, int hasAlpha);
// Enables or disables the main window's button or menu item of that name.
void velmic_page_enable(const char* name, int enabled);
// Work began (1) or ended (0).
void velmic_page_working(int working);
// Moves the keyboard's focus to the main window's control of that name.
void velmic_page_focus(const char* name);
void velmic_page_close_window();
// The program ends: a dialog or box that is open is closed as if
// cancelled, and the page says the program has ended.
void velmic_page_end_program();
void velmic_page_open_address(const char* address);
void velmic_page_show_about();
void velmic_page_show_help();
// The About or Help window of that design name ("FormAbout") is closed.
void velmic_page_close_info_window(const char* window);
// Its label of that name is drawn in the colour (0xRRGGBB) from now on.
void velmic_page_label_colour(const char* window, const char* label, int colour);
// A job was posted to the window: the page's worker runs the jobs posted
// in a turn of the window's (velmic_run_posted).
void velmic_page_job_posted(void* window);

// Waits: a modal box; returns once it is closed.
void velmic_page_show_box(int error, const char* caption, const char* text);
// Waits: the browser's open dialog. The file chosen, by the page's number
// for it, or 0 when the user cancels.
int velmic_page_open_dialog(const char* title, const char* filter, const char* initialName);
// Waits: the page's own save dialog, a name field with OK and Cancel. The
// name given (malloc'd, for the caller to free), or null when cancelled.
char* velmic_page_save_dialog(const char* title, const char* filter, const char* defaultSuffix,
                              const char* initialName);

// A file the user chose: its name (malloc'd), size and time of change.
char* velmic_file_name(int file);
double velmic_file_size(int file);
double velmic_file_modified(int file);
// A reader over a file from its start; a number the calls below take.
int velmic_file_open(int file);
void velmic_file_close(int reader);
// Up to size bytes into buffer from what the reader holds already, without
// waiting: the count, 0 when it holds nothing.
double velmic_file_take(int reader, std::uint8_t* buffer, double size);
// Waits for the browser to read: up to size bytes into buffer; the count
// read, 0 at the end, or minus the errno of the failure.
double velmic_file_read(int reader, std::uint8_t* buffer, double size);
// Moves the reader on by at most count bytes; returns how many.
double velmic_file_skip(int reader, double count);

// Waits: a new output of at most sizeAtMost bytes (-1: not known) in the
// page's staging storage. Its number, or minus the errno of the failure
// (ENOSPC when the storage has no room for it).
int velmic_output_create(const char* name, double sizeAtMost);
// 0, or minus the errno of the failure.
int velmic_output_write(int output, const std::uint8_t* data, double size);
// Waits: the output complete, kept for the page to hand over under name;
// the number of the file it now is, readable like a chosen one, or minus
// the errno of the failure.
int velmic_output_commit(int output, const char* name);
// The output is dropped and its staging file removed.
void velmic_output_discard(int output);

// Waits: the icon in a file, or a PNG or JPEG picture in memory (format
// 0: PNG, 1: JPEG) at most maxWidth x maxHeight, drawn by the browser into
// pixels (malloc'd, 0xAARRGGBB) whose size goes to width and height.
// Returns them, or null when the browser cannot read the picture; for an
// icon, *width = -1 when the file cannot be read at all.
std::uint32_t* velmic_picture_icon(int file, int* width, int* height);
std::uint32_t* velmic_picture_embedded(const std::uint8_t* bytes, double size, int format, int maxWidth, int maxHeight,
                                       int* width, int* height);

}  // extern "C"
