#include "app/preview_image.h"

#include <QPainter>
#include <algorithm>

namespace velmic {

QImage imageOf(const PreviewPixels& pixels) {
    if (pixels.width == 0 || pixels.height == 0) return {};
    QImage image(static_cast<int>(pixels.width), static_cast<int>(pixels.height),
                 pixels.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const std::uint32_t* row = pixels.pixels.data();
    for (int y = 0; y < image.height(); ++y, row += pixels.width) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(row, row + pixels.width, line);
    }
    return image;
}

PreviewPixels pixelsOf(const QImage& image) {
    PreviewPixels pixels;
    if (image.isNull()) return pixels;
    pixels.hasAlpha = image.hasAlphaChannel();
    const QImage converted = image.convertToFormat(pixels.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    pixels.width = static_cast<std::uint32_t>(converted.width());
    pixels.height = static_cast<std::uint32_t>(converted.height());
    pixels.pixels.reserve(std::size_t{pixels.width} * pixels.height);
    for (int y = 0; y < converted.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(converted.constScanLine(y));
        pixels.pixels.insert(pixels.pixels.end(), line, line + converted.width());
    }
    return pixels;
}

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) {}

void PreviewImage::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void PreviewImage::setStretch(bool stretch) {
    m_stretch = stretch;
    update();
}

void PreviewImage::paintEvent(QPaintEvent* /*event*/) {
    if (m_picture.isNull()) return;
    QPainter painter(this);
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_picture);
        return;
    }
    // Centred: a picture larger than the control shows its middle.
    const QPoint corner((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
    painter.drawImage(corner, m_picture);
}

}  // namespace velmic
