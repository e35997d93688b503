// Where the keyboard takes the focus in the main window, and what Enter
// presses: Tab and Shift+Tab go round the enabled buttons in the tab
// order; the arrow keys go the same way but also stop on the two line
// panels and the status bar. Enter presses the focused button, or the
// window's default button (Run) from a control that is not a button, and
// that button is the one drawn with the default-button frame.
#pragma once

#include <functional>
#include <optional>

namespace velmic {

// The controls the focus can rest on, in the order the arrow keys visit
// them; the first four, the buttons, are the tab order.
enum class FocusStop { BitBtnRun, BitBtnClose, BitBtnCarrier, BitBtnMessage, Panel1, Panel2, StatusBar1 };

inline constexpr FocusStop kFocusStops[] = {FocusStop::BitBtnRun,     FocusStop::BitBtnClose, FocusStop::BitBtnCarrier,
                                            FocusStop::BitBtnMessage, FocusStop::Panel1,      FocusStop::Panel2,
                                            FocusStop::StatusBar1};

enum class FocusKey { Tab, BackTab, NextArrow, PreviousArrow };

bool isButton(FocusStop stop);

// The control the key moves the focus to from the one that has it, among
// those that can take it now (enabled and shown); nothing: it stays.
std::optional<FocusStop> nextFocus(FocusStop from, FocusKey key, const std::function<bool(FocusStop)>& canTake);

// The button Enter presses while the control has the focus, which is also
// the one that carries the default-button frame; pressing a disabled
// button does nothing, and a disabled button draws no frame.
FocusStop enterButton(FocusStop focus);

}  // namespace velmic
