#include "win32/system_dialogs.h"

#include <utility>

#include "message_boxes.h"
#include "win32/common_file_dialog.h"
#include "win32/picture_preview.h"
#include "window_core/window_texts.h"
#include "windows/info_window_designs.h"

namespace velmic {

SystemDialogs::SystemDialogs(HICON (*programIcon)(int size), LinkOpener opener)
    : m_about(aboutWindowDesign(), programIcon, std::move(opener)), m_help(helpWindowDesign(), programIcon, {}) {}

std::optional<std::string> SystemDialogs::runFileDialog(HWND owner, const FileDialogSetup& setup,
                                                        const std::string& initialName) {
    // The dialogs that list pictures show the one selected.
    if (setup.filter != texts::kPictureFilter) return runCommonFileDialog(owner, setup, initialName);
    PicturePreview preview;
    const FileDialogExtension extension = preview.extension();
    return runCommonFileDialog(owner, setup, initialName, &extension);
}

void SystemDialogs::showBox(HWND owner, const MessageBoxSetup& box) { showMessageBox(owner, box); }

void SystemDialogs::showAbout(HWND owner) { m_about.showModal(owner); }

void SystemDialogs::showHelp(HWND owner) { m_help.showModal(owner); }

}  // namespace velmic
