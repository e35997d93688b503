// The main window's menu, built by walking the design's menu: File
// (Carrier..., Message..., Exit), Run, the Encrypt Options shown for
// information only, and Help. Each item's command id comes from its place
// in the design.
#pragma once

#include <windows.h>

#include <string_view>

#include "windows/window_design.h"

namespace velmic {

// The command id of the design's menu entry of that name.
UINT menuCommand(std::string_view name);
// The entry of a command id; nullptr for an id that is none of the menu's.
const design::MenuEntry* menuEntryOf(UINT command);

// The menu bar as the window starts, with its items' states and fixed check
// marks. The window it is set on owns it.
HMENU createMainMenu();

// What choosing the item does: its action while it is enabled, nothing
// otherwise, and nothing at all for an item with no action, which keeps its
// check mark.
design::Action menuItemAction(HMENU menu, UINT command);

}  // namespace velmic
