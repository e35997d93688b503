// Opening a web address. Windows take an opener instead of calling the
// desktop directly, so tests can see the address without a browser starting.
#pragma once

#include <QString>

namespace velmic {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void openUrl(const QString& address) = 0;
};

// Hands the address to the desktop's default handler. Whether a browser really
// starts is the desktop's business: the outcome is deliberately not reported.
class DesktopUrlOpener final : public UrlOpener {
public:
    void openUrl(const QString& address) override;
};

}  // namespace velmic
