/*
 * Reports the failed property on stderr, flushed before abort ends the process.
 */
#include "fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace velmic::fuzz {

void fail(const std::string& what) {
    std::fprintf(stderr, "property violated: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace velmic::fuzz
