#pragma once

#include "app/info_window.h"

namespace velmic {
class UrlOpener;
}  // namespace velmic

// The About window: the program's name, version and maker, and a link to the
// home page, which turns red while the mouse is on it (windows/info_window_core.h).
class TFormAbout : public velmic::InfoWindow {
    Q_OBJECT
public:
    explicit TFormAbout(velmic::UrlOpener& opener, QWidget* parent = nullptr);
};
