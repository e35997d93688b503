// A status bar of fixed panels with centred texts, addressed by index. A
// panel can also show how far some work has got, as a fill behind its text
// that leaves the text as it is, and a hint beside its text: a tooltip, a
// warning mark before the text, or the text in the error colour.
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

namespace velmic {

class StatusPanel;

class StatusPanels final : public QWidget {
    Q_OBJECT
public:
    // One panel per width; the last one runs to the right edge whatever its
    // width. A tooltip's line wraps at about toolTipLineLength characters.
    StatusPanels(const QList<int>& widths, int toolTipLineLength, QWidget* parent = nullptr);

    void setPanelText(int index, const QString& text);
    QString panelText(int index) const;

    // Fills the panel from its left edge in proportion to permille (0 to
    // 1000), behind its text.
    void setPanelProgress(int index, int permille);
    void clearPanelProgress(int index);
    // The fill shown, in thousandths, or nothing.
    std::optional<int> panelProgress(int index) const;

    // Plain text, one paragraph a line; empty: no tooltip.
    void setPanelToolTip(int index, const QString& text);
    QString panelToolTip(int index) const;
    // The style's warning icon before the text.
    void setPanelWarning(int index, bool warning);
    bool panelWarning(int index) const;
    // The text in the error colour.
    void setPanelError(int index, bool error);
    bool panelError(int index) const;
    // The colour the panel's text is drawn in.
    QColor panelTextColour(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPanels();

    QList<int> m_widths;
    QList<StatusPanel*> m_panels;
};

// The colour for text that reports an error, on a background of the
// palette's window colour.
QColor errorTextColour(const QPalette& palette);

}  // namespace velmic
