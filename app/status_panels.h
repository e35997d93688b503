// A status bar of fixed panels with centred texts, addressed by index.
#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace velmic {

class StatusPanels final : public QWidget {
    Q_OBJECT
public:
    // One panel per width; the last one runs to the right edge whatever its width.
    StatusPanels(const QList<int>& widths, QWidget* parent = nullptr);

    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPanels();

    QList<int> m_widths;
    QList<QLabel*> m_panels;
};

}  // namespace velmic
