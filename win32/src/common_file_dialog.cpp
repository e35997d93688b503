#include "win32/common_file_dialog.h"

#include <cderr.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "files/utf16.h"
#include "screen_placement.h"
#include "win32/file_filter.h"

namespace velmic {
namespace {

// The longest name Windows takes, with its terminating null.
constexpr std::size_t kNameCapacity = 32768;

struct InitialName {
    std::wstring folder;  // empty: the dialog's own choice
    std::wstring name;
};

// The folder and the name apart, so that the dialog opens in that folder
// whatever it remembers for the program. A name that is not exact UTF-8 or
// too long for the dialog is left out.
InitialName splitInitialName(const std::string& initialName) {
    const std::optional<std::wstring> whole = utf16Of(initialName);
    if (!whole || whole->size() >= kNameCapacity) return {};
    const std::size_t slash = whole->find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {{}, *whole};
    // A name right under a drive's root keeps its backslash: "C:" alone is
    // the drive's current folder.
    const std::size_t folderEnd = slash == 0 || (*whole)[slash - 1] == L':' ? slash + 1 : slash;
    return {whole->substr(0, folderEnd), whole->substr(slash + 1)};
}

std::wstring suffixWithoutDot(const std::string& suffix) {
    std::wstring wide = utf16Text(suffix);
    if (!wide.empty() && wide.front() == L'.') wide.erase(0, 1);
    return wide;
}

// The common dialogs' library is loaded when a dialog first runs, not with
// the program: Wine ties a process to a display driver as the library loads,
// so a program that starts on a desktop of its own (the window tests) must be
// on it before.
struct CommonDialogCalls {
    decltype(&GetOpenFileNameW) open = nullptr;
    decltype(&GetSaveFileNameW) save = nullptr;
    decltype(&CommDlgExtendedError) failure = nullptr;
};

template <typename Function>
Function systemCall(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const CommonDialogCalls* commonDialogCalls() {
    static const CommonDialogCalls calls = [] {
        CommonDialogCalls found;
        // Kept loaded for the program's life.
        const HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library == nullptr) return found;
        found.open = systemCall<decltype(found.open)>(library, "GetOpenFileNameW");
        found.save = systemCall<decltype(found.save)>(library, "GetSaveFileNameW");
        found.failure = systemCall<decltype(found.failure)>(library, "CommDlgExtendedError");
        return found;
    }();
    return calls.open != nullptr && calls.save != nullptr && calls.failure != nullptr ? &calls : nullptr;
}

// The hook of the dialogs without a child dialog of their own.
UINT_PTR CALLBACK placingHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    placeFileDialog(child, message, lParam);
    return 0;
}

// Posted to the hook's dialog when the common dialog is ready.
constexpr UINT kPlaceDialog = WM_APP + 0x40;

class CommonDialog {
public:
    CommonDialog(HWND owner, const FileDialogSetup& setup, const FileDialogExtension* extension)
        : m_setup(setup),
          m_title(utf16Text(setup.title)),
          m_filter(commonDialogFilter(setup.filter)),
          m_suffix(suffixWithoutDot(setup.defaultSuffix)),
          m_name(kNameCapacity, L'\0') {
        m_options.lStructSize = sizeof m_options;
        m_options.hwndOwner = owner;
        m_options.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
        m_options.nFilterIndex = 1;
        m_options.lpstrFile = m_name.data();
        m_options.nMaxFile = static_cast<DWORD>(m_name.size());
        m_options.lpstrTitle = m_title.c_str();
        m_options.lpstrDefExt = m_suffix.empty() ? nullptr : m_suffix.c_str();
        // No demand that a name or its folder exists: the command that opens
        // or writes the file reports what fails. The save dialog makes no
        // test file where the user points, the dialog leaves the process's
        // current folder alone, and no chosen file is added to the user's
        // recent documents.
        m_options.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_DONTADDTORECENT | OFN_NOCHANGEDIR |
                          OFN_NOTESTFILECREATE;
        if (setup.askBeforeReplacing) m_options.Flags |= OFN_OVERWRITEPROMPT;
        // A hook in every dialog, to place it.
        m_options.Flags |= OFN_ENABLEHOOK;
        m_options.lpfnHook = placingHook;
        if (extension != nullptr) {
            m_options.Flags |= OFN_ENABLETEMPLATEHANDLE;
            m_options.hInstance = reinterpret_cast<HINSTANCE>(const_cast<DLGTEMPLATE*>(extension->childTemplate));
            m_options.lpfnHook = extension->hook;
            m_options.lCustData = extension->hookData;
        }
    }

    // True when a name was chosen; otherwise the library's failure call says
    // whether the dialog failed.
    bool run(const CommonDialogCalls& calls, const InitialName& initial) {
        std::fill(m_name.begin(), m_name.end(), L'\0');
        std::copy(initial.name.begin(), initial.name.end(), m_name.begin());
        m_folder = initial.folder;
        m_options.lpstrInitialDir = m_folder.empty() ? nullptr : m_folder.c_str();
        return (m_setup.purpose == FileDialogSetup::Purpose::Save ? calls.save : calls.open)(&m_options) != FALSE;
    }

    std::optional<std::string> chosenName() const {
        // The buffer always ends in nulls: it is one longer than any name
        // the dialog may write.
        const std::wstring name(m_name.c_str());
        if (name.empty()) return std::nullopt;
        return utf8Of(name);
    }

private:
    const FileDialogSetup& m_setup;
    std::wstring m_title;
    std::wstring m_filter;
    std::wstring m_suffix;
    std::wstring m_name;
    std::wstring m_folder;
    OPENFILENAMEW m_options{};
};

}  // namespace

void placeFileDialog(HWND child, UINT message, LPARAM lParam) {
    // The dialog may still take the size it had when last closed after it
    // says it is ready: it is placed once it has handled what follows.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE)
        PostMessageW(child, kPlaceDialog, 0, 0);
    if (message == kPlaceDialog) centreOnScreen(GetParent(child));
}

std::optional<std::string> runCommonFileDialog(HWND owner, const FileDialogSetup& setup, const std::string& initialName,
                                               const FileDialogExtension* extension) {
    // A dialog that cannot open is a failure the user is told of, never
    // the silence of a cancel.
    const CommonDialogCalls* calls = commonDialogCalls();
    if (calls == nullptr) throw std::runtime_error("The file dialog cannot be shown: comdlg32.dll cannot be loaded");
    CommonDialog dialog(owner, setup, extension);
    const InitialName initial = splitInitialName(initialName);
    if (dialog.run(*calls, initial)) return dialog.chosenName();
    // A name the dialog refuses to start with (one with characters it does
    // not take, or a folder gone since) must not keep the dialog from
    // opening: it opens once more without it.
    DWORD failure = calls->failure();
    if (failure == FNERR_INVALIDFILENAME && !(initial.name.empty() && initial.folder.empty())) {
        if (dialog.run(*calls, {})) return dialog.chosenName();
        failure = calls->failure();
    }
    if (failure != 0) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04lX", static_cast<unsigned long>(failure));
        throw std::runtime_error(std::string("The file dialog failed (common dialog error ") + code + ")");
    }
    return std::nullopt;
}

}  // namespace velmic
