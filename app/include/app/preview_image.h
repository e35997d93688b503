// An image control: a picture drawn centred at its natural size, or
// stretched over the whole control.
#pragma once

#include <QImage>
#include <QWidget>

#include "bitmap/bitmap_preview.h"

namespace velmic {

// The pixels as an image to draw; the empty image for empty pixels.
QImage imageOf(const PreviewPixels& pixels);
// An image's pixels, as the bitmap reader gives its own.
PreviewPixels pixelsOf(const QImage& image);

class PreviewImage final : public QWidget {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    bool m_stretch = false;
};

}  // namespace velmic
