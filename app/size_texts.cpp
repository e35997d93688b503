#include "app/size_texts.h"

#include <QLocale>
#include <array>

#include "app/window_texts.h"

namespace velmic {
namespace {

// The window's words are English, and so are its numbers: the same grouping
// whatever the system's locale.
const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

}  // namespace

QString byteCountText(std::int64_t bytes) {
    if (bytes == 1) return QString::fromUtf8(texts::kOneByte);
    return QString::fromUtf8(texts::kBytes).arg(english().toString(static_cast<qlonglong>(bytes)));
}

QString dataSizeText(std::int64_t bytes) {
    constexpr std::array<const char*, 4> kUnits{texts::kKibibytes, texts::kMebibytes, texts::kGibibytes,
                                                texts::kTebibytes};
    if (bytes < 1024) return byteCountText(bytes);
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    for (value /= 1024; value >= 1024 && unit + 1 < kUnits.size(); value /= 1024) ++unit;
    // Rounding can carry into the next digit (1023.7 KiB reads as 1024 KiB),
    // which is still right; fewer decimals as the whole part grows.
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    return QString::fromUtf8(kUnits[unit]).arg(english().toString(value, 'f', decimals));
}

}  // namespace velmic
