#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace tk {

class TweenManager;
struct Tween;

// A copyable handle to one tween of a TweenManager. Once the tween is killed (by hand, by
// KillAll, or by finishing with auto-kill on) the handle goes stale: every setter and control is
// then a no-op and every query answers false or 0, so callers can keep handles around freely.
// A default-constructed handle is stale from the start.
class TweenRef {
  public:
    TweenRef() = default;

    // Setters return the handle, to be chained on a factory call. They may be called at any time.
    TweenRef SetEase(Ease ease) const;
    // loops: how many times the tween plays (a yoyo leg counts as one); -1 is endless, 0 reads as 1.
    TweenRef SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // true (the default): the tween is killed when it completes. false: it stays, complete,
    // until killed, and Restart replays it.
    TweenRef SetAutoKill(bool autoKill) const;
    // The target becomes an offset from the start value.
    TweenRef SetRelative(bool relative = true) const;
    // true: the tween runs on real time, whatever the world's time scale.
    TweenRef SetUpdate(bool ignoreTimeScale) const;
    // Multiplies the pace from the next update on; the tween does not jump. Negative reads as 0.
    TweenRef SetTimeScale(float timeScale) const;
    // Runs after every update in which the tween advanced, its final one included.
    TweenRef OnUpdate(std::function<void()> step) const;
    // Runs once the last loop ends (never for an endless tween), after that update's OnUpdate.
    TweenRef OnComplete(std::function<void()> step) const;

    // complete = true first jumps to the end and completes (not for an endless tween).
    void Kill(bool complete = false) const;
    void Pause() const;
    // Resumes a paused tween; does nothing to a finished one (Restart replays it).
    void Play() const;
    // Back to the start values captured at the first update, playing; it completes again at its end.
    void Restart() const;
    // Jumps to the end: OnUpdate, then OnComplete. Does nothing to an endless or finished tween.
    void Complete() const;

    bool IsActive() const;
    bool IsPlaying() const;  // active, not paused and not finished
    bool IsComplete() const;
    // Elapsed fraction 0..1 of all loops, or of the current one; an endless tween reports its current loop.
    float ElapsedPercentage(bool includeLoops = true) const;
    float timeScale() const;

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const TweenRef&, const TweenRef&) = default;

  private:
    friend class TweenManager;
    TweenRef(TweenManager* manager, uint32_t slot, uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}

    Tween* Resolve() const;

    TweenManager* manager_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace tk
