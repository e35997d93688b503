// Build-time tool: converts the program icon to the PNG files that desktops
// look up by name when the program is installed, at the design's own size or
// enlarged by a whole factor. Each design pixel then becomes a square block
// of equal pixels, so the icon stays sharp where a dock shows it large.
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
    // Only whole factors keep every design pixel the same square.
    if (icon.width() != icon.height() || size % icon.width() != 0) {
        std::fprintf(stderr, "%s: %d is not a whole multiple of the icon's %d pixels\n", argv[0], size, icon.width());
        return 2;
    }
    const QImage scaled =
        icon.convertToFormat(QImage::Format_ARGB32).scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
