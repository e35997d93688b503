#include "help_formatter.h"

#include <sstream>

namespace velmic::cli {
namespace {

// The column descriptions start in; names longer than it put theirs on the
// next line.
constexpr std::size_t kNameColumn = 28;
// A group of options (reveal's Output) is indented by two more columns.
constexpr std::size_t kGroupIndent = 2;

// A name and its description, the description wrapped under its column.
std::string helpLine(const std::string& name, const std::string& description) {
    std::ostringstream out;
    CLI::detail::format_help(out, name, wrapText(description, kHelpWidth - 1 - kNameColumn - kGroupIndent),
                             kNameColumn);
    return out.str();
}

}  // namespace

std::string wrapText(const std::string& text, std::size_t width) {
    std::string wrapped;
    std::istringstream paragraphs(text);
    std::string paragraph;
    bool firstParagraph = true;
    while (std::getline(paragraphs, paragraph)) {
        if (!firstParagraph) wrapped += '\n';
        firstParagraph = false;
        std::istringstream words(paragraph);
        std::string word;
        std::size_t lineLength = 0;
        while (words >> word) {
            if (lineLength > 0 && lineLength + 1 + word.size() > width) {
                wrapped += '\n';
                lineLength = 0;
            } else if (lineLength > 0) {
                wrapped += ' ';
                ++lineLength;
            }
            wrapped += word;
            lineLength += word.size();
        }
    }
    return wrapped;
}

HelpFormatter::HelpFormatter() { column_width(kNameColumn); }

std::string HelpFormatter::make_option(const CLI::Option* option, bool isPositional) const {
    return helpLine(make_option_name(option, isPositional) + make_option_opts(option), make_option_desc(option));
}

std::string HelpFormatter::make_subcommand(const CLI::App* command) const {
    return helpLine(command->get_display_name(), command->get_description());
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
    const std::string footer = app->get_footer();
    if (footer.empty()) return {};
    return wrapText(footer, kHelpWidth - 1) + '\n';
}

// The summary, and for a group of options which of them it requires.
std::string HelpFormatter::make_description(const CLI::App* app) const {
    const std::string description = CLI::Formatter::make_description(app);
    if (description.empty()) return {};
    return wrapText(description, kHelpWidth - 1) + '\n';
}

}  // namespace velmic::cli
