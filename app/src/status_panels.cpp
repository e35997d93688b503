#include "app/status_panels.h"

#include <QBasicTimer>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTimerEvent>
#include <QToolTip>
#include <algorithm>
#include <utility>

#include "window_core/error_colour.h"

namespace velmic {
namespace {

// Room around the warning icon, in pixels.
constexpr int kMarkPadding = 1;

// A growing fill is drawn at most this often, in milliseconds: 50 times a
// second.
constexpr int kFillFrameMs = 20;

// A tooltip of paragraphs, one a line of the plain text. A short line stays
// whole; a longer one is wrapped at a readable width instead of running
// across the screen. Left to itself, a tooltip that wraps breaks even
// short lines into a narrow column.
QString paragraphs(const QString& plain, int lineLength) {
    if (plain.isEmpty()) return {};
    const QFontMetrics metrics(QToolTip::font());
    const int wrapWidth = metrics.averageCharWidth() * lineLength;
    QString html;
    for (const QString& line : plain.split(QLatin1Char('\n'))) {
        const QString escaped = line.toHtmlEscaped();
        if (metrics.horizontalAdvance(line) <= wrapWidth) {
            html += QStringLiteral("<p style=\"white-space:nowrap\">%1</p>").arg(escaped);
        } else {
            html += QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(wrapWidth).arg(escaped);
        }
    }
    return html;
}

}  // namespace

// A sunken panel with centred text and, while work goes on, a fill behind it.
class StatusPanel final : public QLabel {
public:
    StatusPanel(int toolTipLineLength, QWidget* parent) : QLabel(parent), m_toolTipLineLength(toolTipLineLength) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
    }

    // A fill that appears or goes is drawn at once; one that grows, at most
    // once a frame. Work reports up to a thousand steps, far more than a
    // screen shows, and each drawing takes the window's thread (and, on two
    // cores, the work's) time for nothing.
    void setProgress(std::optional<int> permille) {
        if (permille) permille = std::clamp(*permille, 0, 1000);
        if (permille == m_permille) return;
        const bool grows = permille && m_permille;
        m_permille = permille;
        if (grows && m_fillFrame.isActive()) {
            m_fillBehind = true;
            return;
        }
        update();
        if (grows) {
            m_fillFrame.start(kFillFrameMs, this);
        } else {
            m_fillFrame.stop();
            m_fillBehind = false;
        }
    }
    std::optional<int> progress() const { return m_permille; }

    void setHint(const QString& hint) {
        m_hint = hint;
        setToolTip(paragraphs(hint, m_toolTipLineLength));
    }
    const QString& hint() const { return m_hint; }

    void setWarning(bool warning) {
        if (warning == m_warning) return;
        m_warning = warning;
        update();
    }
    bool warning() const { return m_warning; }

    // Only the text's colour is set; every other colour follows the window's.
    void setError(bool error) {
        if (error == m_error) return;
        m_error = error;
        QPalette colours;
        if (error) colours.setColor(QPalette::WindowText, errorTextColour(parentWidget()->palette()));
        setPalette(colours);
    }
    bool error() const { return m_error; }

protected:
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != m_fillFrame.timerId()) return QLabel::timerEvent(event);
        m_fillFrame.stop();
        if (!std::exchange(m_fillBehind, false)) return;
        update();
        m_fillFrame.start(kFillFrameMs, this);
    }

    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            if (m_permille) {
                QRect filled = contentsRect();
                filled.setWidth(filled.width() * *m_permille / 1000);
                // Light enough that the text reads the same over it.
                QColor fill = palette().color(QPalette::Highlight);
                fill.setAlpha(96);
                painter.fillRect(filled, fill);
            }
            if (m_warning) return paintMarked(painter);
        }
        QLabel::paintEvent(event);
    }

private:
    // The frame, the icon inside it on the left, and the text centred in
    // the room the icon leaves.
    void paintMarked(QPainter& painter) {
        drawFrame(&painter);
        const QRect inside = contentsRect();
        const int side = std::max(0, inside.height() - 2 * kMarkPadding);
        const QRect mark(inside.left() + kMarkPadding, inside.top() + kMarkPadding, side, side);
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).paint(&painter, mark);
        const QRect room = inside.adjusted(side + 2 * kMarkPadding, 0, 0, 0);
        style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), text(),
                              foregroundRole());
    }

    std::optional<int> m_permille;
    QBasicTimer m_fillFrame;
    bool m_fillBehind = false;  // the fill has grown since it was last drawn
    int m_toolTipLineLength;
    QString m_hint;
    bool m_warning = false;
    bool m_error = false;
};

StatusPanels::StatusPanels(const QList<int>& widths, int toolTipLineLength, QWidget* parent)
    : QWidget(parent), m_widths(widths) {
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new StatusPanel(toolTipLineLength, this);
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

void StatusPanels::setPanelToolTip(int index, const QString& text) { m_panels.at(index)->setHint(text); }

QString StatusPanels::panelToolTip(int index) const { return m_panels.at(index)->hint(); }

void StatusPanels::setPanelWarning(int index, bool warning) { m_panels.at(index)->setWarning(warning); }

bool StatusPanels::panelWarning(int index) const { return m_panels.at(index)->warning(); }

void StatusPanels::setPanelError(int index, bool error) { m_panels.at(index)->setError(error); }

bool StatusPanels::panelError(int index) const { return m_panels.at(index)->error(); }

QColor StatusPanels::panelTextColour(int index) const {
    const StatusPanel* panel = m_panels.at(index);
    return panel->palette().color(panel->foregroundRole());
}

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

// Qt's palettes have no role for errors, and the styles draw none.
QColor errorTextColour(const QPalette& palette) {
    return QColor::fromRgb(velmic::errorTextColour(palette.color(QPalette::Window).rgb() & 0xFFFFFF));
}

}  // namespace velmic
