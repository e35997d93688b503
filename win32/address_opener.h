// How the window opens a web address: with the desktop's default handler,
// or, in the tests, by writing it down.
#pragma once

#include <string>

namespace velmic {

class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // address is UTF-8; the outcome is not reported.
    virtual void open(const std::string& address) = 0;
};

// Through ShellExecuteW, as a click on a link does.
class ShellAddressOpener final : public AddressOpener {
public:
    void open(const std::string& address) override;
};

}  // namespace velmic
