// A status bar of fixed panels with centred texts, addressed by index. A
// panel can also show how far some work has got, as a fill behind its text
// that leaves the text as it is.
#pragma once

#include <QList>
#include <QWidget>
#include <optional>

namespace velmic {

class StatusPanel;

class StatusPanels final : public QWidget {
    Q_OBJECT
public:
    // One panel per width; the last one runs to the right edge whatever its width.
    StatusPanels(const QList<int>& widths, QWidget* parent = nullptr);

    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;

    // Fills the panel from its left edge in proportion to permille (0 to
    // 1000), behind its text.
    void setPanelProgress(int index, int permille);
    void clearPanelProgress(int index);
    // The fill shown, in thousandths, or nothing.
    std::optional<int> panelProgress(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPanels();

    QList<int> m_widths;
    QList<StatusPanel*> m_panels;
};

}  // namespace velmic
