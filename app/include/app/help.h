#pragma once

#include "app/info_window.h"

// The Help window: the steps for hiding a file and for recovering one, in
// Chinese.
class TFormHelp : public velmic::InfoWindow {
    Q_OBJECT
public:
    explicit TFormHelp(QWidget* parent = nullptr);
};
