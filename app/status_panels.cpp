#include "app/status_panels.h"

#include <QLabel>
#include <algorithm>

namespace velmic {

StatusPanels::StatusPanels(const QList<int>& widths, QWidget* parent) : QWidget(parent), m_widths(widths) {
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels.append(panel);
    }
    layoutPanels();
}

void StatusPanels::setPanelText(int index, const QString& text) { m_panels.at(index)->setText(text); }

QString StatusPanels::panelText(int index) const { return m_panels.at(index)->text(); }

void StatusPanels::resizeEvent(QResizeEvent* /*event*/) { layoutPanels(); }

void StatusPanels::layoutPanels() {
    int left = 0;
    for (int i = 0; i < m_panels.size(); ++i) {
        const bool last = i + 1 == m_panels.size();
        const int panelWidth = last ? std::max(0, width() - left) : m_widths.at(i);
        m_panels.at(i)->setGeometry(left, 0, panelWidth, height());
        left += panelWidth;
    }
}

}  // namespace velmic
