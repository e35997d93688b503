// How long work reports how far it has got.
#pragma once

#include <cstdint>
#include <functional>

namespace velmic {

// Called with the bytes done so far and the total; the first call (done = 0)
// comes once every file is open and the work begins. Returning false cancels.
using ProgressCallback = std::function<bool(std::int64_t done, std::int64_t total)>;

}  // namespace velmic
