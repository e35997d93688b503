// The manual page and the help name the same commands and options: the
// options are defined once, in the tool, and the page is held to them, so
// neither can gain or lose one without the other.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "cli_runner.h"

namespace velmic::test {
namespace {

using Names = std::set<std::string>;

// The options a line of the page names, with plain dashes: words of one or
// two roff dashes (\-) and a letter, then letters, dashes and backslashes,
// each at the line's start or after a space or a quote. Scanned by hand:
// GCC 12 warns falsely of uninitialised members inside std::regex.
Names optionsOn(const std::string& line) {
    const auto roffDash = [&line](std::size_t at) { return line.compare(at, 2, "\\-") == 0; };
    const auto letter = [&line](std::size_t at) {
        const char c = at < line.size() ? line[at] : '\0';
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    Names names;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (at > 0 && !std::isspace(static_cast<unsigned char>(line[at - 1])) && line[at - 1] != '"') continue;
        std::string name;
        std::size_t end = at;
        while (name.size() < 2 && roffDash(end)) {
            name += '-';
            end += 2;
        }
        if (name.empty() || !letter(end)) continue;
        while (end < line.size()) {
            if (roffDash(end)) {
                name += '-';
                end += 2;
            } else if (letter(end) || line[end] == '-' || line[end] == '\\') {
                name += line[end++];
            } else {
                break;
            }
        }
        names.insert(name);
    }
    return names;
}

// The page's options by section: "" for OPTIONS, the tool's own; a
// command's name for its subsection (".SS hide CARRIER ..."). An option is
// named on the line after .TP, written with roff's \- for each dash.
std::map<std::string, Names> pageOptions(const std::string& page) {
    std::map<std::string, Names> options;
    std::istringstream in(page);
    std::string section;
    bool named = false;  // inside a section that names options
    bool afterTp = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            named = line == ".SH OPTIONS";
            section.clear();
            if (named) options[section];
            continue;
        }
        if (line.rfind(".SS ", 0) == 0) {
            std::istringstream title(line.substr(4));
            title >> section;
            if (!section.empty() && section.front() == '"') section.erase(0, 1);
            named = true;
            options[section];
            continue;
        }
        if (line == ".TP") {
            afterTp = true;
            continue;
        }
        if (named && afterTp) {
            options[section].merge(optionsOn(line));
        }
        afterTp = false;
    }
    return options;
}

// The options a help lists: the first column of its option lines.
Names helpOptions(const std::string& help) {
    Names names;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos || start == 0 || line[start] != '-') continue;
        std::string column = line.substr(start, line.find(' ', start) - start);
        std::istringstream parts(column);
        for (std::string name; std::getline(parts, name, ',');) names.insert(name);
    }
    return names;
}

// The commands the tool's help lists under Subcommands.
Names helpCommands(const std::string& help) {
    Names names;
    std::istringstream in(help);
    bool listing = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "Subcommands:") {
            listing = true;
        } else if (listing && line.rfind("  ", 0) == 0 && line[2] != ' ') {
            names.insert(line.substr(2, line.find(' ', 2) - 2));
        } else if (listing && line.empty()) {
            listing = false;
        }
    }
    return names;
}

std::string readText(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class ManualPageTest : public ::testing::Test {
protected:
    std::map<std::string, Names> m_page = pageOptions(readText(VELMIC_CLI_MANUAL_PAGE));
};

TEST_F(ManualPageTest, DescribesEveryCommandTheToolHas) {
    Names pageCommands;
    for (const auto& [section, names] : m_page) {
        if (!section.empty()) pageCommands.insert(section);
    }
    EXPECT_EQ(pageCommands, helpCommands(runInProcess({"--help"}).out));
}

TEST_F(ManualPageTest, NamesTheToolsOwnOptions) { EXPECT_EQ(m_page[""], helpOptions(runInProcess({"--help"}).out)); }

TEST_F(ManualPageTest, NamesEveryOptionOfEachCommand) {
    for (const auto& [section, names] : m_page) {
        if (section.empty()) continue;
        Names help = helpOptions(runInProcess({section, "--help"}).out);
        // Each command's help lists --help too; the page gives it once, among
        // the tool's own options.
        help.erase("-h");
        help.erase("--help");
        EXPECT_EQ(names, help) << section;
    }
}

}  // namespace
}  // namespace velmic::test
