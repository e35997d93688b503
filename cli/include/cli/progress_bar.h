// A one-line progress bar for a terminal, redrawn in place.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace velmic::cli {

// Whole percent of done out of total, 0 to 100; an empty total counts as done.
int percentDone(std::int64_t done, std::int64_t total);

class ProgressBar {
public:
    // A disabled bar draws nothing at all.
    ProgressBar(std::ostream& terminal, std::string label, bool enabled);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Draws the bar again only when the shown percentage changes, so a
    // fast operation does not spend its time writing to the terminal.
    void update(std::int64_t done, std::int64_t total);
    // Wipes the bar so that whatever follows starts on a clean line.
    void finish();

private:
    std::ostream& m_terminal;
    std::string m_label;
    bool m_enabled;
    int m_shownPercent = -1;  // -1: nothing on the line
};

}  // namespace velmic::cli
