// An image control: a picture drawn centred at its natural size, or
// stretched over the whole control.
#pragma once

#include <QImage>
#include <QWidget>

namespace velmic {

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
