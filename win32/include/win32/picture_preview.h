// The preview pane of the picture dialogs: a box beside the common dialog's
// list that shows the selected picture, read away from the dialog's thread.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "bitmap/bitmap_preview.h"
#include "win32/common_file_dialog.h"
#include "win32/dialog_template.h"

namespace velmic {

struct PreviewWork;

// One per dialog shown. The pane shows a bitmap read by Velmic's bitmap
// reader (a JPEG or PNG picture inside one through Windows Imaging
// Component) and an icon read by the system's icon loader, placed by
// fitInBox: at its own size when it fits the pane, otherwise at the largest
// size with its proportions, centred; and nothing for any other file. A picture is read on a thread of its own, so a
// slow or huge file never stops the dialog; a picture that arrives after the selection moved on is dropped.
class PicturePreview {
public:
    // The pane's window class and its control identifier in the dialog.
    static constexpr wchar_t kPaneClass[] = L"VelmicPicturePreview";
    static constexpr WORD kPaneId = 0x4F01;

    // Reads the named file's picture to fit width x height, on the reading
    // thread; nothing when it is not a picture the pane shows.
    using Reader = std::function<PreviewPixels(const std::string& fileName, int width, int height)>;

    // With Velmic's picture loader as its reader.
    PicturePreview();
    explicit PicturePreview(Reader reader);
    ~PicturePreview();
    PicturePreview(const PicturePreview&) = delete;
    PicturePreview& operator=(const PicturePreview&) = delete;

    // The child dialog and hook for runCommonFileDialog; valid while this lives.
    FileDialogExtension extension();

private:
    static UINT_PTR CALLBACK hook(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK paneProcedure(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);

    void attach(HWND child);
    void detach();
    void selectionChanged(HWND child);
    void requestPicture();
    void fitPane(HWND child);
    void takeArrivedPicture(unsigned generation);
    void paint(HWND pane);

    Reader m_reader;
    DialogTemplate m_template;
    std::shared_ptr<PreviewWork> m_work;
    HWND m_pane = nullptr;
    std::string m_fileName;  // selected, UTF-8; empty: none
    SIZE m_requestedSize{};  // of the pane when its picture was asked for
    PreviewPixels m_shown;   // opaque, over the pane's background
};

}  // namespace velmic
