/*
 * Lays labels side by side and paints an optional progress fill behind a label's text. Calls by
 * index go to the panel at that position, which keeps its own fill. Positions are worked out at
 * construction and again on each resize.
 */
#include "app/status_panels.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace velmic {

// A sunken panel with centred text and, while work goes on, a fill behind it.
class StatusPanel final : public QLabel {
public:
    explicit StatusPanel(QWidget* parent) : QLabel(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
    }

    void setProgress(std::optional<int> permille) {
        // Clamping comes before the comparison, so 1200 after 1000 counts as unchanged and causes
        // no repaint.
        if (permille) permille = std::clamp(*permille, 0, 1000);
        if (permille == m_permille) return;
        m_permille = permille;
        update();
    }
    std::optional<int> progress() const { return m_permille; }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (m_permille) {
            const QRect inside = contentsRect();
            QRect filled = inside;
            // Multiplying first keeps the fraction: 250 permille of 90 pixels is 22500 / 1000 =
            // 22.
            filled.setWidth(inside.width() * *m_permille / 1000);
            // Light enough that the text reads the same over it.
            QColor fill = palette().color(QPalette::Highlight);
            fill.setAlpha(96);
            // The temporary painter ends with this statement, before QLabel paints the same
            // widget.
            QPainter(this).fillRect(filled, fill);
        }
        QLabel::paintEvent(event);
    }

private:
    std::optional<int> m_permille;
};

StatusPanels::StatusPanels(const QList<int>& widths, QWidget* parent) : QWidget(parent), m_widths(widths) {
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new StatusPanel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels.append(panel);
    }
    layoutPanels();
}

void StatusPanels::setPanelText(int index, const QString& text) { m_panels.at(index)->setText(text); }

QString StatusPanels::panelText(int index) const { return m_panels.at(index)->text(); }

void StatusPanels::setPanelProgress(int index, int permille) { m_panels.at(index)->setProgress(permille); }

void StatusPanels::clearPanelProgress(int index) { m_panels.at(index)->setProgress(std::nullopt); }

std::optional<int> StatusPanels::panelProgress(int index) const { return m_panels.at(index)->progress(); }

void StatusPanels::resizeEvent(QResizeEvent* /*event*/) { layoutPanels(); }

void StatusPanels::layoutPanels() {
    int left = 0;
    for (int i = 0; i < m_panels.size(); ++i) {
        const bool last = i + 1 == m_panels.size();
        // With widths 100, 50 and 80 in a 400-pixel bar, the last panel gets 400 - 150 = 250; it
        // gets zero when the others already fill the bar.
        const int panelWidth = last ? std::max(0, width() - left) : m_widths.at(i);
        m_panels.at(i)->setGeometry(left, 0, panelWidth, height());
        left += panelWidth;
    }
}

}  // namespace velmic
