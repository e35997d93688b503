#pragma once

#include <QString>

namespace velmic {

// The maker's home page. The address is also the caption of the main
// window's home-page menu item, so every place that shows or opens it asks
// here.
QString homePageAddress();

// Opens a web address with whatever the desktop uses for it. Windows take an
// opener instead of calling the desktop directly, so tests can see the address
// without a browser starting.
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
