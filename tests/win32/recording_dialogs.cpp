/*
 * Opens no window: it records each request with its owner or counts it, and takes file dialog
 * answers from the front of a queue.
 */
#include "recording_dialogs.h"

namespace velmic {

std::optional<std::string> RecordingDialogs::runFileDialog(HWND owner, const FileDialogSetup& setup,
                                                           const std::string& initialName) {
    fileDialogs.push_back({setup.title, initialName, owner});
    // The request is already recorded by now, even when no answer is queued.
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingDialogs::showBox(HWND owner, const MessageBoxSetup& box) {
    boxes.push_back(box);
    boxOwners.push_back(owner);
}

void RecordingDialogs::showAbout(HWND) { ++aboutShown; }

void RecordingDialogs::showHelp(HWND) { ++helpShown; }

}  // namespace velmic
