#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace tk {

class Transform;

// Keeps the local positions of transforms that move far more often than anything looks at them:
// a lane steps hundreds of cars a frame and nothing reads most of them before the next step. While
// a transform is driven, its position lives here and is handed to it only when it, or anything
// below it, is read or written; every read then sees what it would have seen had each move been
// written at once, and a move costs the driver a store in its own arrays.
//
// A driver and its transforms may go in either order: a driven transform that goes tells its
// driver (Forget), and a driver that goes first gives its transforms back (Release).
class PositionDriver {
  public:
    PositionDriver() = default;
    // The transforms it drives point at it.
    PositionDriver(const PositionDriver&) = delete;
    PositionDriver& operator=(const PositionDriver&) = delete;

  protected:
    ~PositionDriver() = default;

    // From now on `t`'s local position is asked of this driver, as `key`, before it is used.
    void Drive(Transform& t, uint32_t key);
    // `t` takes its last position and keeps its own again.
    void Release(Transform& t);

  private:
    friend class Transform;

    // Whether the position of `key` changed since the transform last took it; if so, writes it to
    // `local`. Called by the transform alone, whenever it is about to be used.
    virtual bool TakeMoved(uint32_t key, glm::vec3& local) = 0;
    // The transform of `key` is going away: the driver no longer touches it.
    virtual void Forget(uint32_t key) = 0;
};

}  // namespace tk
