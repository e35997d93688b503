// The page's code is entered two ways, each with a stack of its own in the
// WebAssembly memory: the window's rules (events and posted jobs, one at a
// time) and the work (one job at a time). Either may wait on the browser
// while the other runs, and both move the one stack pointer, so each waiting
// call puts back the pointer its own stack had before it waited. The
// worker points it at the right stack on each way in (worker.js).
//
// The C++ runtime's list of exceptions being handled is the one thing both
// still share: a wait inside a catch block is sound only while the other
// stack neither throws nor waits in one of its own. The rules wait inside a
// catch only to show the error box, and the work never waits inside one.
#pragma once

#include <cstdint>
#include <type_traits>

extern "C" {
// The stack pointer, as the compiler's runtime keeps it.
std::uintptr_t stackSave();
void stackRestore(std::uintptr_t pointer);
}

namespace velmic {

// Makes a call that waits (page_calls.h) and returns what it answered.
template <typename Call>
auto waitFor(Call&& call) -> decltype(call()) {
    const std::uintptr_t stack = stackSave();
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        stackRestore(stack);
    } else {
        auto answer = call();
        stackRestore(stack);
        return answer;
    }
}

}  // namespace velmic
