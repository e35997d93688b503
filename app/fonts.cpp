#include "app/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace velmic {
namespace {

struct DesignFace {
    QString family;
    QStringList sameWidths;  // faces with the same letter widths
    QFont::StyleHint hint;
};

DesignFace sansFace() { return {QStringLiteral("MS Sans Serif"), {}, QFont::SansSerif}; }

DesignFace serifFace() {
    return {QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")}, QFont::Serif};
}

// What stands in for a face that is missing. A face with the same letter
// widths comes first where one is installed, so that texts keep the width
// the windows were laid out for; then the platform's face of the same kind.
QStringList standIns(const DesignFace& face) {
    QStringList faces;
    for (const QString& candidate : face.sameWidths) {
        if (QFontDatabase::hasFamily(candidate)) faces << candidate;
    }
    QFont platformFace;
    platformFace.setStyleHint(face.hint);
    faces << platformFace.defaultFamily();
    return faces;
}

QFont designFont(const DesignFace& face, int pixelHeight) {
    QFont font;
    font.setFamilies(QStringList{face.family} + standIns(face));
    font.setStyleHint(face.hint);
    font.setPixelSize(pixelHeight);
    return font;
}

}  // namespace

QFont formFont() { return designFont(sansFace(), 11); }

QFont labelFont(int pixelHeight) {
    QFont font = designFont(serifFace(), pixelHeight);
    font.setBold(true);
    return font;
}

void installFontFallbacks() {
    for (const DesignFace& face : {sansFace(), serifFace()}) {
        if (!QFontDatabase::hasFamily(face.family)) QFont::insertSubstitutions(face.family, standIns(face));
    }
}

}  // namespace velmic
