// The page's ways in: the worker (worker.js) makes the window, hands it the
// page's events and the jobs posted to it, and runs the work's jobs.
#include <emscripten.h>

#include <memory>
#include <string>

#include "main_form.h"

using velmic::TFormMain;

extern "C" {

EMSCRIPTEN_KEEPALIVE TFormMain* velmic_start(double scale) { return new TFormMain(scale); }

// May wait (a dialog, a box); the worker hands over the next only after.
EMSCRIPTEN_KEEPALIVE void velmic_event(TFormMain* window, const char* event) { window->handle(event); }
EMSCRIPTEN_KEEPALIVE void velmic_run_posted(TFormMain* window) { window->runPosted(); }
EMSCRIPTEN_KEEPALIVE void velmic_drop(TFormMain* window, int first, int count) { window->drop(first, count); }

EMSCRIPTEN_KEEPALIVE void velmic_set_scale(TFormMain* window, double scale) { window->setScale(scale); }

}  // extern "C"
