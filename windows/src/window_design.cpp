#include "windows/window_design.h"

#include <cctype>
#include <stdexcept>

namespace velmic::design {
namespace {

void collect(const std::vector<MenuEntry>& entries, std::vector<const MenuEntry*>& into) {
    for (const MenuEntry& entry : entries) {
        into.push_back(&entry);
        collect(entry.entries, into);
    }
}

[[noreturn]] void noSuchName(const WindowDesign& design, std::string_view name) {
    throw std::out_of_range(design.name + " has nothing named " + std::string(name));
}

}  // namespace

std::size_t controlIndex(const WindowDesign& design, std::string_view name) {
    for (std::size_t i = 0; i < design.controls.size(); ++i) {
        if (design.controls[i].name == name) return i;
    }
    noSuchName(design, name);
}

const ControlDesign& controlNamed(const WindowDesign& design, std::string_view name) {
    return design.controls[controlIndex(design, name)];
}

std::optional<char> accessKey(std::string_view caption) {
    // "&&" stands for an ampersand itself.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
        ++i;
    }
    return std::nullopt;
}

std::vector<const MenuEntry*> menuEntries(const WindowDesign& design) {
    std::vector<const MenuEntry*> entries;
    collect(design.menu, entries);
    return entries;
}

std::size_t menuEntryIndex(const WindowDesign& design, std::string_view name) {
    const std::vector<const MenuEntry*> entries = menuEntries(design);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->name == name) return i;
    }
    noSuchName(design, name);
}

const MenuEntry& menuEntryNamed(const WindowDesign& design, std::string_view name) {
    return *menuEntries(design)[menuEntryIndex(design, name)];
}

}  // namespace velmic::design
