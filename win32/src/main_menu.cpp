#include "win32/main_menu.h"

#include <string>

#include "files/utf16.h"
#include "window_core/main_window_design.h"

namespace velmic {
namespace {

// Below the main window's control ids.
constexpr UINT kFirstMenuCommand = 101;

void addEntries(HMENU menu, const std::vector<design::MenuEntry>& entries) {
    for (const design::MenuEntry& entry : entries) {
        const std::wstring caption = utf16Text(entry.caption);
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE;
        item.wID = menuCommand(entry.name);
        item.fType = entry.kind == design::MenuEntry::Kind::Separator ? MFT_SEPARATOR : MFT_STRING;
        item.fState = (entry.enabled ? MFS_ENABLED : MFS_DISABLED) | (entry.checked.value_or(false) ? MFS_CHECKED : 0);
        if (entry.kind != design::MenuEntry::Kind::Separator) {
            item.fMask |= MIIM_STRING;
            item.dwTypeData = const_cast<wchar_t*>(caption.c_str());
        }
        if (entry.kind == design::MenuEntry::Kind::Submenu) {
            item.fMask |= MIIM_SUBMENU;
            item.hSubMenu = CreatePopupMenu();
            addEntries(item.hSubMenu, entry.entries);
        }
        InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &item);
    }
}

}  // namespace

UINT menuCommand(std::string_view name) {
    return kFirstMenuCommand + static_cast<UINT>(design::menuEntryIndex(mainWindowDesign(), name));
}

const design::MenuEntry* menuEntryOf(UINT command) {
    const std::vector<const design::MenuEntry*> entries = design::menuEntries(mainWindowDesign());
    const std::size_t index = command - kFirstMenuCommand;
    return command >= kFirstMenuCommand && index < entries.size() ? entries[index] : nullptr;
}

HMENU createMainMenu() {
    HMENU bar = CreateMenu();
    addEntries(bar, mainWindowDesign().menu);
    return bar;
}

design::Action menuItemAction(HMENU menu, UINT command) {
    const design::MenuEntry* entry = menuEntryOf(command);
    if (entry == nullptr || entry->kind != design::MenuEntry::Kind::Item) return design::Action::None;
    const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1) || (state & (MF_DISABLED | MF_GRAYED)) != 0) return design::Action::None;
    return entry->action;
}

}  // namespace velmic
