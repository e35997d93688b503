// Whether the platform's AES-GCM can take a message in more than one call.
// Wine's bcrypt cannot: it starts the message again at each chained call,
// so under Wine only messages that go through GCM in one call (up to 16
// bytes, see kCipherHeldBack) can be checked. Windows itself chains them.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

namespace velmic::test {

inline bool gcmChainingUnavailable() {
#ifdef _WIN32
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

inline constexpr char kNoGcmChaining[] = "Wine's bcrypt does not implement GCM call chaining; Windows itself does";

}  // namespace velmic::test
