#include "app/about.h"

#include "windows/info_window_designs.h"

TFormAbout::TFormAbout(velmic::UrlOpener& opener, QWidget* parent)
    : InfoWindow(velmic::aboutWindowDesign(), &opener, parent) {}
