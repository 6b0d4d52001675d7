#pragma once

#include <functional>
#include <string_view>

#include "engine/Routine.h"

namespace tk {

class GameObject;
class Transform;
class World;

// Base of every behaviour. A component is enabled when its own flag is set and its object is
// active in the hierarchy; the world delivers the callbacks below at each change of that state.
// Each starts on a cache line: the frame's phases read every live component's header.
class alignas(64) Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const { return *transform_; }
    // Inline and without a hop through the object: many components read the clock every frame.
    World& world() const { return *world_; }

    bool enabled() const { return enabledSelf_; }
    // Inline for the common case of no change: some components switch others off every frame.
    void SetEnabled(bool enabled) {
        if (enabledSelf_ != enabled) ChangeEnabled(enabled);
    }
    bool isActiveAndEnabled() const { return enabledState_; }

    // Takes this component out of the world's Update phase (false) or puts it back (true), for a
    // component whose Update would change nothing for a while: a sleeping one costs the frame next
    // to nothing. Back in, it keeps its old place in the order, so it is updated in the same frames
    // as if it had never left: woken during the phase, it still runs in it when its place is ahead.
    // Safe at any moment, from its own Update too; no other component is skipped or updated twice.
    // LateUpdate is not affected. Inline for the common case of no change: a stream of sparks asks
    // at every emission.
    void SetReceivesUpdates(bool receives) {
        if (receivesUpdates_ != receives) ChangeReceivesUpdates(receives);
    }
    bool receivesUpdates() const { return receivesUpdates_; }

    // Runs the routine's first step at once; it then resumes on the world's schedule and stops when
    // this object becomes inactive in the hierarchy. An inactive object cannot start routines.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // A call after `delay` seconds of game time, cancelled together by CancelInvoke.
    void Invoke(std::function<void()> call, float delay);
    // A call once the game time reaches `due` (as Invoke's delay counts it: the current time plus
    // a delay), cancelled by CancelInvoke too: for a deadline that moves, without rescheduling.
    void InvokeAt(std::function<void()> call, double due);
    void CancelInvoke();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

  protected:
    Component() = default;

  private:
    void ChangeEnabled(bool enabled);
    void ChangeReceivesUpdates(bool receives);

    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* object_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept at hand: components read it every frame
    World* world_ = nullptr;          // the object's, likewise
    bool enabledSelf_ = true;
    bool enabledState_ = false;  // OnEnable delivered and not yet followed by OnDisable
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool receivesUpdates_ = true;
    int liveRoutines_ = 0;
    int updateSlot_ = -1;  // its place in the world's Update order; -1 when it has no Update of its own
    int lateSlot_ = -1;    // likewise for LateUpdate
};

}  // namespace tk
