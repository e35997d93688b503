// An image control: a child window that draws its picture centred at the
// picture's own size in logical pixels, or stretched over the whole
// control, on the button-face colour.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "bitmap/bitmap_preview.h"

namespace velmic {

class PreviewControl {
public:
    // A child of parent, hidden, at no size yet.
    PreviewControl(HWND parent, int id);
    ~PreviewControl();
    PreviewControl(const PreviewControl&) = delete;
    PreviewControl& operator=(const PreviewControl&) = delete;

    HWND handle() const { return m_window; }
    // Empty pixels: an empty control.
    void setPicture(const PreviewPixels& pixels);
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }
    // The picture's size in its own pixels.
    int pictureWidth() const { return m_width; }
    int pictureHeight() const { return m_height; }
    // Device pixels per logical pixel, for a picture drawn at its own size.
    void setScale(UINT dpi);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc) const;

    HWND m_window = nullptr;
    // Opaque 32-bit pixels, top row first, as a device-independent bitmap
    // holds them: translucent ones already laid over the button face.
    std::vector<std::uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    bool m_stretch = false;
    UINT m_dpi = 96;
};

}  // namespace velmic
