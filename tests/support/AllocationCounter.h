#pragma once

#include <functional>

namespace tk::testing {

// Counts the global heap allocations made while `work` runs. The test binary replaces operator
// new once, here, so that every test that counts sees the same counter. -1 when the replacement
// is not the one in use (another replacement won at link time).
long AllocationsWhile(const std::function<void()>& work);

}  // namespace tk::testing
