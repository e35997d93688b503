// The tool's help as a user's terminal shows it: every line within 80
// columns, descriptions wrapped under their column, the footer's
// paragraphs wrapped to the full width.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>

namespace velmic::cli {

inline constexpr std::size_t kHelpWidth = 80;

// text's paragraphs (split at newlines) with their words wrapped to lines of
// at most width columns; a word longer than that stands on a line alone.
std::string wrapText(const std::string& text, std::size_t width);

class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();

    std::string make_option(const CLI::Option* option, bool isPositional) const override;
    std::string make_subcommand(const CLI::App* command) const override;
    std::string make_footer(const CLI::App* app) const override;
    std::string make_description(const CLI::App* app) const override;
};

}  // namespace velmic::cli
