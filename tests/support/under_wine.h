// Whether a Windows test runs under Wine, which implements some calls
// only in part: a test then checks what Wine can show.
#pragma once

#include <windows.h>

namespace velmic::test {

inline bool runsUnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace velmic::test
