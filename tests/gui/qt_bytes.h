// File contents as the Qt suites hand them to QTest's data tables.
#pragma once

#include <QByteArray>

#include "bmp_fixture.h"

namespace velmic::test {

inline QByteArray asQByteArray(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace velmic::test
