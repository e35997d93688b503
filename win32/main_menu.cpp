#include "win32/main_menu.h"

#include <string>

#include "files/utf16.h"
#include "window_core/window_texts.h"
#include "windows/home_page.h"

namespace velmic {
namespace {

void addItem(HMENU menu, UINT command, const std::string& caption, UINT state = MFS_ENABLED) {
    const std::wstring text = utf16Text(caption);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
    item.fType = MFT_STRING;
    item.fState = state;
    item.wID = command;
    // The call copies the text, so the local string may end with this function.
    item.dwTypeData = const_cast<wchar_t*>(text.c_str());
    // Inserting by position at the current count appends, so items appear in the order of the
    // calls.
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &item);
}

void addSeparator(HMENU menu) { AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); }

void addSubmenu(HMENU bar, HMENU submenu, const std::string& caption) {
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), utf16Text(caption).c_str());
}

}  // namespace

HMENU createMainMenu() {
    HMENU bar = CreateMenu();

    HMENU test1 = CreatePopupMenu();
    addItem(test1, kCarrier1, texts::kCarrierItem);
    addItem(test1, kMessage1, texts::kMessageItem, MFS_DISABLED);
    addSeparator(test1);
    addItem(test1, kExit1, texts::kExitItem);
    addSubmenu(bar, test1, texts::kFileMenu);

    addItem(bar, kRun1, texts::kRunItem, MFS_DISABLED);

    HMENU encryptOptions1 = CreatePopupMenu();
    addItem(encryptOptions1, kNeddaPassword1, texts::kNeedPasswordItem, MFS_CHECKED);
    addSeparator(encryptOptions1);
    addItem(encryptOptions1, kEncryptaMessage1, texts::kEncryptMessageItem, MFS_UNCHECKED);
    addItem(encryptOptions1, kEncryptaFile1, texts::kEncryptFileItem, MFS_CHECKED);
    addSubmenu(bar, encryptOptions1, texts::kEncryptOptionsMenu);

    HMENU help1 = CreatePopupMenu();
    addItem(help1, kVelmicHelp1, texts::kHelpItem);
    addSeparator(help1);
    addItem(help1, kHomePage1, homePageAddress());
    addSeparator(help1);
    addItem(help1, kAbout1, texts::kAboutItem);
    addSubmenu(bar, help1, texts::kHelpMenu);
    return bar;
}

bool menuItemActs(HMENU menu, UINT command) {
    // These items are enabled, so their state alone would let them act.
    if (command == kNeddaPassword1 || command == kEncryptaMessage1 || command == kEncryptaFile1) return false;
    // The lookup by command also searches the submenus; an id found nowhere gives -1 and does not
    // act.
    const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & (MF_DISABLED | MF_GRAYED)) == 0;
}

}  // namespace velmic
