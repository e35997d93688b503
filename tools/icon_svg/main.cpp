// Build-time tool: draws the program icon as the scalable SVG that icon
// themes offer at every size. Each design pixel is a square of the same
// colour (rows of equal pixels joined into one rectangle), drawn without
// anti-aliasing, so the icon stays as sharp at any size as the design.
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

QString colourOf(QRgb pixel) { return QStringLiteral("#%1").arg(pixel & 0xFFFFFFu, 6, 16, QLatin1Char('0')); }

QString svgOf(const QImage& design) {
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << design.width() << "\" height=\"" << design.height()
        << "\" viewBox=\"0 0 " << design.width() << ' ' << design.height() << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < design.height(); ++y) {
        for (int x = 0; x < design.width();) {
            const QRgb pixel = design.pixel(x, y);
            int run = 1;
            while (x + run < design.width() && design.pixel(x + run, y) == pixel) ++run;
            // The design's colours are opaque or transparent, nothing between.
            if (qAlpha(pixel) != 0) {
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\""
                    << colourOf(pixel) << "\"/>\n";
            }
            x += run;
        }
    }
    out << "</svg>\n";
    return svg;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <icon.xpm> <icon.svg>\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    const QByteArray svg = svgOf(icon.convertToFormat(QImage::Format_ARGB32)).toUtf8();
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(svg) != svg.size() ||
        !output.flush()) {
        output.remove();
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
