#include "cli/progress_bar.h"

#include <iomanip>
#include <ostream>

namespace velmic::cli {
namespace {

constexpr int kBarCells = 30;

}  // namespace

int percentDone(std::int64_t done, std::int64_t total) {
    if (total <= 0 || done >= total) return 100;
    if (done <= 0) return 0;
    // In floating point: 100 x done would overflow 64 bits long before any
    // real file size does, and the division is exact enough for a bar.
    return static_cast<int>(static_cast<long double>(done) * 100 / static_cast<long double>(total));
}

ProgressBar::ProgressBar(std::ostream& terminal, std::string label, bool enabled)
    : m_terminal(terminal), m_label(std::move(label)), m_enabled(enabled) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(std::int64_t done, std::int64_t total) {
    if (!m_enabled) return;
    const int percent = percentDone(done, total);
    if (percent == m_shownPercent) return;
    m_shownPercent = percent;
    const int filled = percent * kBarCells / 100;
    m_terminal << '\r' << m_label << " [" << std::string(static_cast<std::size_t>(filled), '#')
               << std::string(static_cast<std::size_t>(kBarCells - filled), '.') << "] " << std::setw(3) << percent
               << '%' << std::flush;
}

void ProgressBar::finish() {
    if (m_shownPercent < 0) return;
    m_shownPercent = -1;
    // Blanks over the widest line drawn: label, " [", the cells, "] " and "100%".
    const std::size_t drawnWidth = m_label.size() + 2 + kBarCells + 2 + 4;
    m_terminal << '\r' << std::string(drawnWidth, ' ') << '\r' << std::flush;
}

}  // namespace velmic::cli
