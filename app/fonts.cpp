#include "app/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace velmic {
namespace {

// A face with the same letter widths comes first where one exists, so that
// texts keep the width the window was laid out for; then the platform's face.
void substituteWhenMissing(const QString& family, const QStringList& sameWidths, QFont::StyleHint hint) {
    if (QFontDatabase::hasFamily(family)) return;
    QFont platformFace;
    platformFace.setStyleHint(hint);
    QStringList substitutes;
    for (const QString& candidate : sameWidths) {
        if (QFontDatabase::hasFamily(candidate)) substitutes << candidate;
    }
    substitutes << platformFace.defaultFamily();
    QFont::insertSubstitutions(family, substitutes);
}

}  // namespace

void installFontFallbacks() {
    substituteWhenMissing(QStringLiteral("MS Sans Serif"), {}, QFont::SansSerif);
    substituteWhenMissing(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")}, QFont::Serif);
}

}  // namespace velmic
