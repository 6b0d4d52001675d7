#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tk {

// One entry of the in-game debug panel: a number to edit, a switch to flip or an operation to run.
// Only the accessors of its kind need to be set; the panel leaves the others alone.
struct DebugOption {
    std::string category, name;
    enum class Kind { Integer, Switch, Operation } kind = Kind::Operation;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
    std::function<void()> invoke;
};

// The options object the debug panel shows; the game registers one as a world service.
class DebugOptionSet {
  public:
    virtual ~DebugOptionSet() = default;
    virtual std::vector<DebugOption>& Options() = 0;
};

}  // namespace tk
