/*
 * Stands in for the real window in tests: it keeps what the core sets on panels, previews and
 * commands, and plays back queued answers when a file dialog is opened. Work reports back through
 * post, which may be called from another thread; the jobs wait in a queue until settle runs them
 * on the test's thread. The mutex guards that queue alone, so the recorded state has to be touched
 * from the test's thread.
 */
#include "recording_window.h"

#include <chrono>

namespace velmic::test {

// The starting texts let a test see that a panel was never written. Image3 starts out shown, so a
// clean carrier passes its test only if the core hides it.
RecordingWindow::RecordingWindow() {
    m_panels[0].text = "Carrier details";
    m_panels[1].text = "Process status";
    m_panels[2].text = "Message details";
    m_previews[static_cast<std::size_t>(Preview::Image1)].size.stretch = true;
    m_previews[static_cast<std::size_t>(Preview::Image2)].size.stretch = true;
    m_previews[static_cast<std::size_t>(Preview::Image3)].shown = true;
}

// The queue is run once more after the work ends, because its last jobs may have been posted just
// before, and these may start new work, hence the second look at busy. The 30 seconds are one
// deadline for the whole call, not for each wait; false means that it passed.
bool RecordingWindow::settle(const std::function<bool()>& busy) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        runPosted();
        if (!busy()) {
            runPosted();
            if (!busy()) return true;
        }
        std::unique_lock lock(m_mutex);
        if (!m_posted.wait_until(lock, limit, [this] { return !m_jobs.empty(); })) return false;
    }
}

// Each job runs with the lock released, so it can post further jobs without a deadlock; the loop
// picks those up too, in the order posted.
void RecordingWindow::runPosted() {
    for (;;) {
        std::function<void()> job;
        {
            const std::lock_guard lock(m_mutex);
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

// The names come in the order of the enumeration, whatever order the previews were shown in; index
// 0 gives Image1.
std::vector<std::string> RecordingWindow::shownPreviews() const {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < m_previews.size(); ++i)
        if (m_previews[i].shown) shown.push_back("Image" + std::to_string(i + 1));
    return shown;
}

void RecordingWindow::setPanelText(Panel panel, const std::string& text) {
    m_panels[static_cast<std::size_t>(panel)].text = text;
}

void RecordingWindow::setPanelToolTip(Panel panel, const std::string& text) {
    m_panels[static_cast<std::size_t>(panel)].toolTip = text;
}

void RecordingWindow::setPanelMark(Panel panel, PanelMark mark) {
    m_panels[static_cast<std::size_t>(panel)].mark = mark;
}

void RecordingWindow::setPanelProgress(Panel panel, std::optional<int> permille) {
    m_panels[static_cast<std::size_t>(panel)].progress = permille;
}

void RecordingWindow::showBox(const MessageBoxSetup& box) {
    boxes.push_back(std::string(box.kind == MessageBoxSetup::Kind::Error ? "error|" : "plain|") + box.caption + "|" +
                    box.text);
}

// An empty queue answers like a cancelled dialog but is counted, so a test can detect a dialog it
// did not expect.
std::optional<std::string> RecordingWindow::runFileDialog(const FileDialogSetup& setup,
                                                          const std::string& initialName) {
    dialogs.push_back({setup, initialName});
    if (m_answers.empty()) {
        ++unansweredDialogs;
        return std::nullopt;
    }
    auto answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void RecordingWindow::showPreview(Preview preview, bool shown) {
    m_previews[static_cast<std::size_t>(preview)].shown = shown;
}

void RecordingWindow::sizePreview(Preview preview, const PreviewSize& size) {
    m_previews[static_cast<std::size_t>(preview)].size = size;
}

void RecordingWindow::fillPreview(Preview preview, const PreviewPixels& pixels) {
    m_previews[static_cast<std::size_t>(preview)].pixels = pixels;
    m_previews[static_cast<std::size_t>(preview)].filled = true;
}

PixelSize RecordingWindow::previewSize(Preview preview) const {
    const PreviewSize& size = m_previews[static_cast<std::size_t>(preview)].size;
    return {size.width, size.height};
}

// Any command other than Message is recorded as Run.
void RecordingWindow::enableCommand(Command command, bool enabled) {
    (command == Command::Message ? m_message : m_run) = enabled;
}

void RecordingWindow::post(std::function<void()> job) {
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_posted.notify_all();
}

// A fixed 3 x 2 picture, whatever the file, so a test can tell by its size that this path was
// taken.
DecodedPicture RecordingWindow::decodeIcon(const std::string& /*fileName*/) {
    PreviewPixels pixels{3, 2, std::vector<std::uint32_t>(6, 0xFF0000FFu), false};
    return {DecodedPicture::Status::Decoded, pixels};
}

DecodedPicture RecordingWindow::decodeEmbedded(const std::vector<std::uint8_t>& /*bytes*/, BitmapCompression /*format*/,
                                               int /*maxWidth*/, int /*maxHeight*/) {
    return {DecodedPicture::Status::Invalid, {}};
}

}  // namespace velmic::test
