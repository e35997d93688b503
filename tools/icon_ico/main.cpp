// Build-time tool: converts the program icon to the Windows icon file that
// velmic.exe carries as a resource, or, for an output named .svg, to the
// page's SVG icon. Plain C++, so a cross build compiles it for the build
// machine and runs it there.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "icon_file.h"
#include "icon_svg.h"
#include "xpm_image.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <icon.xpm> <icon.ico|icon.svg>\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    if (!input) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    std::string error;
    const velmic::XpmImage design = velmic::parseXpm(text.str(), error);
    const std::string outputName = argv[2];
    const bool svg = outputName.size() > 4 && outputName.compare(outputName.size() - 4, 4, ".svg") == 0;
    std::vector<std::uint8_t> icon;
    if (error.empty() && svg) {
        const std::string svgText = velmic::makeIconSvg(design);
        icon.assign(svgText.begin(), svgText.end());
    } else if (error.empty()) {
        icon = velmic::makeIconFile(design, error);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.c_str());
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    output.close();
    if (!output) {
        std::remove(argv[2]);
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
