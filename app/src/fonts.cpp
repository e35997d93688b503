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

// The faces the designs name.
QList<DesignFace> designFaces() {
    return {{QStringLiteral("MS Sans Serif"), {}, QFont::SansSerif},
            {QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")}, QFont::Serif}};
}

DesignFace faceNamed(const QString& family) {
    for (const DesignFace& face : designFaces()) {
        if (face.family == family) return face;
    }
    return {family, {}, QFont::AnyStyle};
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

}  // namespace

QFont fontOf(const design::Font& designed) {
    const DesignFace face = faceNamed(QString::fromStdString(designed.face));
    QFont font;
    font.setFamilies(QStringList{face.family} + standIns(face));
    font.setStyleHint(face.hint);
    font.setPixelSize(designed.pixelHeight);
    // Set only where the design asks, so that the rest follows the window's.
    if (designed.bold) font.setBold(true);
    if (designed.underline) font.setUnderline(true);
    return font;
}

void installFontFallbacks() {
    for (const DesignFace& face : designFaces()) {
        if (!QFontDatabase::hasFamily(face.family)) QFont::insertSubstitutions(face.family, standIns(face));
    }
}

}  // namespace velmic
