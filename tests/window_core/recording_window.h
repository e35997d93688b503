// A window that records what the rules ask of it, answers file dialogs from
// a script, and runs the jobs handed to its thread when the test says so.
#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "window_core/picture_decoder.h"
#include "window_core/window_services.h"

namespace velmic::test {

class RecordingWindow final : public WindowServices, public PictureDecoder {
public:
    struct PanelState {
        std::string text;
        std::string toolTip;
        PanelMark mark = PanelMark::None;
        std::optional<int> progress;
    };
    struct PreviewState {
        bool shown = false;
        PreviewSize size{257, 257, false};
        PreviewPixels pixels;
        bool filled = false;
    };
    struct DialogRun {
        FileDialogSetup setup;
        std::string initialName;
    };

    RecordingWindow();

    // The next file dialog returns name; cancel(): the next one is cancelled.
    void choose(const std::string& name) { m_answers.emplace_back(name); }
    void cancel() { m_answers.emplace_back(std::nullopt); }

    // Runs the jobs handed to the window's thread, waiting for more, until
    // busy() is false and none is left. False when that took too long.
    bool settle(const std::function<bool()>& busy);
    // Runs the jobs handed over so far, without waiting.
    void runPosted();

    const PanelState& panel(Panel panel) const { return m_panels[static_cast<std::size_t>(panel)]; }
    const PreviewState& preview(Preview preview) const { return m_previews[static_cast<std::size_t>(preview)]; }
    // The previews shown, by name: "Image1" and so on.
    std::vector<std::string> shownPreviews() const;
    bool enabled(Command command) const { return command == Command::Message ? m_message : m_run; }
    // Each box as "plain|caption|text" or "error|caption|text".
    std::vector<std::string> boxes;
    std::vector<DialogRun> dialogs;
    std::vector<std::string> opened;
    int aboutShown = 0;
    int helpShown = 0;
    int closed = 0;
    int ended = 0;
    // The controls given the focus, in order.
    std::vector<FocusStop> focused;
    int unansweredDialogs = 0;
    double scale = 1.0;

    void setPanelText(Panel panel, const std::string& text) override;
    void setPanelToolTip(Panel panel, const std::string& text) override;
    void setPanelMark(Panel panel, PanelMark mark) override;
    void setPanelProgress(Panel panel, std::optional<int> permille) override;
    void showBox(const MessageBoxSetup& box) override;
    std::optional<std::string> runFileDialog(const FileDialogSetup& setup, const std::string& initialName) override;
    void showPreview(Preview preview, bool shown) override;
    void sizePreview(Preview preview, const PreviewSize& size) override;
    void fillPreview(Preview preview, const PreviewPixels& pixels) override;
    PixelSize previewSize(Preview preview) const override;
    double previewScale() const override { return scale; }
    void enableCommand(Command command, bool enabled) override;
    void post(std::function<void()> job) override;
    void setFocus(FocusStop control) override { focused.push_back(control); }
    void closeWindow() override { ++closed; }
    void endProgram() override { ++ended; }
    void openAddress(const std::string& address) override { opened.push_back(address); }
    void showAbout() override { ++aboutShown; }
    void showHelp() override { ++helpShown; }

    // Icons and embedded pictures: a 3 x 2 picture for any icon file.
    DecodedPicture decodeIcon(const std::string& fileName) override;
    DecodedPicture decodeEmbedded(const std::vector<std::uint8_t>& bytes, BitmapCompression format, int maxWidth,
                                  int maxHeight) override;

private:
    std::array<PanelState, 3> m_panels;
    std::array<PreviewState, 3> m_previews;
    bool m_message = false;
    bool m_run = false;
    std::deque<std::optional<std::string>> m_answers;

    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_jobs;
};

}  // namespace velmic::test
