// A stand-in for the browser that remembers every address it was asked to open.
#pragma once

#include <QStringList>

#include "app/url_opener.h"

namespace velmic::test {

class RecordingOpener final : public UrlOpener {
public:
    void openUrl(const QString& address) override { opened.append(address); }
    QStringList opened;
};

}  // namespace velmic::test
