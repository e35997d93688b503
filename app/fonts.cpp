#include "app/fonts.h"

#include <QFont>
#include <QFontDatabase>

namespace velmic {
namespace {

void substituteWhenMissing(const QString& family, QFont::StyleHint hint) {
    if (QFontDatabase::hasFamily(family)) return;
    QFont platformFace;
    platformFace.setStyleHint(hint);
    QFont::insertSubstitution(family, platformFace.defaultFamily());
}

}  // namespace

void installFontFallbacks() {
    substituteWhenMissing(QStringLiteral("MS Sans Serif"), QFont::SansSerif);
    substituteWhenMissing(QStringLiteral("Times New Roman"), QFont::Serif);
}

}  // namespace velmic
