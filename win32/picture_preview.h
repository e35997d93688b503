// The preview pane of the picture dialogs: a box beside the common dialog's
// list that shows the selected picture, read away from the dialog's thread.
#pragma once

#include <windows.h>

#include <memory>

#include "velmic/bitmap_preview.h"
#include "win32/common_file_dialog.h"
#include "win32/dialog_template.h"

namespace velmic {

struct PreviewWork;

// One per dialog shown. The pane shows a bitmap read by Velmic's bitmap
// reader (a JPEG or PNG picture inside one through Windows Imaging
// Component) and an icon read by the system's icon loader, at the largest size
// that fits the pane with the picture's proportions, and nothing for any
// other file. A picture is read on a thread of its own, so a slow or huge
// file never stops the dialog; a picture that arrives after the selection
// moved on is dropped.
class PicturePreview {
public:
    // The pane's window class and its control identifier in the dialog.
    static constexpr wchar_t kPaneClass[] = L"VelmicPicturePreview";
    static constexpr WORD kPaneId = 0x4F01;

    PicturePreview();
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
    void fitPane(HWND child);
    void takeArrivedPicture(unsigned generation);
    void paint(HWND pane);

    DialogTemplate m_template;
    std::shared_ptr<PreviewWork> m_work;
    HWND m_pane = nullptr;
    PreviewPixels m_shown;  // opaque, over the pane's background
};

}  // namespace velmic
