#include "window_core/focus_order.h"

#include <iterator>

namespace velmic {

bool isButton(FocusStop stop) {
    return stop == FocusStop::BitBtnRun || stop == FocusStop::BitBtnClose || stop == FocusStop::BitBtnCarrier ||
           stop == FocusStop::BitBtnMessage;
}

std::optional<FocusStop> nextFocus(FocusStop from, FocusKey key, const std::function<bool(FocusStop)>& canTake) {
    const bool tab = key == FocusKey::Tab || key == FocusKey::BackTab;
    const int step = key == FocusKey::Tab || key == FocusKey::NextArrow ? 1 : -1;
    const int count = static_cast<int>(std::size(kFocusStops));
    const int here = static_cast<int>(from);
    for (int i = (here + step + count) % count; i != here; i = (i + step + count) % count) {
        const FocusStop stop = kFocusStops[i];
        if (tab && !isButton(stop)) continue;
        if (canTake(stop)) return stop;
    }
    return std::nullopt;
}

FocusStop enterButton(FocusStop focus) { return isButton(focus) ? focus : FocusStop::BitBtnRun; }

}  // namespace velmic
