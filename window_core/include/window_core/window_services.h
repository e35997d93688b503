// What the main window's rules ask of the window that shows them: the
// status bar, message boxes, file dialogs, the three previews, the enabled
// states of the commands, the focus, the window's own thread, closing and
// ending, and the secondary windows. A face (the Qt window, a Win32 window, a recording fake in the
// tests) implements it; the rules in MainWindowCore never touch a widget.
// Texts and file names are UTF-8.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "bitmap/bitmap_preview.h"
#include "window_core/file_dialog.h"
#include "window_core/focus_order.h"
#include "window_core/message_box.h"
#include "window_core/preview_sizing.h"

namespace velmic {

// The panels of StatusBar1, by index.
enum class Panel { CarrierDetails = 0, ProcessStatus = 1, MessageDetails = 2 };

// How a panel is marked beside its text: the warning sign before it (the
// carrier's), or the text in the error colour (the message's).
enum class PanelMark { None, Warning, Error };

// The previews: Image1 shows a clean carrier, Image3 a cryptic one, Image2
// the result of hiding.
enum class Preview { Image1, Image2, Image3 };

// The commands that depend on the carrier: each is a button and a menu item
// (BitBtnMessage with Message1, BitBtnRun with Run1), always alike.
enum class Command { Message, Run };

class WindowServices {
public:
    virtual ~WindowServices() = default;

    virtual void setPanelText(Panel panel, const std::string& text) = 0;
    // Plain text, one paragraph a line; empty: no tooltip.
    virtual void setPanelToolTip(Panel panel, const std::string& text) = 0;
    virtual void setPanelMark(Panel panel, PanelMark mark) = 0;
    // A fill behind the panel's text, from its left edge in proportion to
    // permille (0 to 1000); nothing: no fill.
    virtual void setPanelProgress(Panel panel, std::optional<int> permille) = 0;

    // A modal box; returns once the user has closed it.
    virtual void showBox(const MessageBoxSetup& box) = 0;
    // A modal file dialog opening with initialName: the chosen name, or
    // nothing when the user cancels.
    virtual std::optional<std::string> runFileDialog(const FileDialogSetup& setup, const std::string& initialName) = 0;

    virtual void showPreview(Preview preview, bool shown) = 0;
    // In logical pixels; the control keeps its left and top.
    virtual void sizePreview(Preview preview, const PreviewSize& size) = 0;
    // pixels were read for the preview's size at previewScale(): a stretched
    // preview fills the control with them, one that is not draws them at
    // their own size, centred. Empty pixels: an empty preview.
    virtual void fillPreview(Preview preview, const PreviewPixels& pixels) = 0;
    // The control's size in logical pixels as the window lays it out now.
    virtual PixelSize previewSize(Preview preview) const = 0;
    // Device pixels per logical pixel where the previews are drawn.
    virtual double previewScale() const = 0;

    // Enables or disables the buttons and menu items of the command.
    virtual void enableCommand(Command command, bool enabled) = 0;
    // Puts the keyboard's focus on the control.
    virtual void setFocus(FocusStop control) = 0;

    // Runs job on the window's thread, after every job posted before it;
    // callable from any thread. A job posted after the window is gone is
    // dropped.
    virtual void post(std::function<void()> job) = 0;
    // Closes the window, once no work is under way.
    virtual void closeWindow() = 0;
    // Ends the program, once no work is under way: its event loop returns,
    // and so does the loop of any dialog or box that is open, whose command
    // then goes on as if it had been cancelled.
    virtual void endProgram() = 0;

    // Opens a web address with the desktop's default handler; the outcome
    // is not reported.
    virtual void openAddress(const std::string& address) = 0;
    virtual void showAbout() = 0;
    virtual void showHelp() = 0;
};

}  // namespace velmic
