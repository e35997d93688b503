/*
 * Stores a picture and a drawing mode; each setter schedules a repaint, and the paint handler
 * draws from what is stored then.
 */
#include "app/preview_image.h"

#include <QPainter>

namespace velmic {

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
    // The corner goes negative for a larger picture: 300 wide in a control 100 wide gives x =
    // -100.
    painter.drawImage(corner, m_picture);
}

}  // namespace velmic
