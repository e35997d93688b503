// Build-time tool: converts the program icon to the PNG files that desktops
// look up by name when the program is installed, at the design's own size or
// enlarged. Every pixel takes the colour of the design pixel it lies on, with
// nothing blended: enlarged by a whole factor, each design pixel becomes a
// square block of equal pixels; at 48 pixels (one and a half times) a block
// of one or two pixels a side. Either way the icon stays sharp.
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s <icon.xpm> <icon.png> [size]\n", program);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) return usage(argv[0]);
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    int size = icon.width();
    if (argc == 4) {
        char* end = nullptr;
        const long wanted = std::strtol(argv[3], &end, 10);
        if (*end != '\0' || wanted <= 0 || wanted > 4096) return usage(argv[0]);
        size = static_cast<int>(wanted);
    }
    // Made smaller, the design would lose pixels.
    if (icon.width() != icon.height() || size < icon.width()) {
        std::fprintf(stderr, "%s: %d is smaller than the icon's %d pixels\n", argv[0], size, icon.width());
        return 2;
    }
    const QImage design = icon.convertToFormat(QImage::Format_ARGB32);
    QImage scaled(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            scaled.setPixel(x, y, design.pixel(x * design.width() / size, y * design.width() / size));
    }
    if (!scaled.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
