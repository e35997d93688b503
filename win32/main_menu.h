// The main window's menu: File (Carrier..., Message..., Exit), Run, the
// Encrypt Options shown for information only, and Help, by command id.
#pragma once

#include <windows.h>

namespace velmic {

enum MenuCommand : UINT {
    kCarrier1 = 101,
    kMessage1,
    kExit1,
    kRun1,
    kNeddaPassword1,
    kEncryptaMessage1,
    kEncryptaFile1,
    kVelmicHelp1,
    kHomePage1,
    kAbout1,
};

// The menu bar as the window starts: Message and Run disabled, the encrypt
// options with their fixed check marks. The window it is set on owns it.
HMENU createMainMenu();

// Whether the item does anything when chosen: the encrypt options never do,
// and a disabled item is not chosen.
bool menuItemActs(HMENU menu, UINT command);

}  // namespace velmic
