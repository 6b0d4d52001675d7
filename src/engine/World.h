#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Invoker.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace tk {

class Camera;
class TweenManager;

// One running scene: its objects, clock, routines, scheduled calls, tweens and random generator.
//
// The frame, in this fixed order (Step):
//   1. Start of components enabled since the last frame, then the update-phase-start calls
//   2. Update of enabled components, in the order they were added (but those set not to
//      receive updates for now)
//   3. routines whose frame or time wait has ended
//   4. tweens
//   5. scheduled calls (Invoke)
//   6. LateUpdate of enabled components
//   7. routines waiting for the end of the frame
class World {
  public:
    explicit World(uint64_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new object, active by itself; inactive in the hierarchy when its parent is.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

    // Steps one frame of `unscaledSeconds` (the host's frame duration).
    void Step(float unscaledSeconds);

    // A call at the start of every frame's Update phase, after the Starts and before any Update:
    // for one piece of work that stands in for the Updates of many sleeping components.
    void AddUpdatePhaseStart(std::function<void()> call) { phaseStarts_.push_back(std::move(call)); }
    bool InUpdatePhase() const { return updateCursor_ != kNoCursor; }
    // Whether the running Update phase has yet to reach this component's place, so that its
    // Update, were it awake, would still run in this frame. False outside the phase.
    bool UpdatePending(const Component& c) const {
        return updateCursor_ != kNoCursor && c.updateSlot_ >= 0 &&
               static_cast<std::size_t>(c.updateSlot_) >= updateCursor_;
    }

    Time time;
    Random random;
    Camera* mainCamera = nullptr;
    // The player asked for less motion: what only decorates (a shake, a pulse, sparks) is left
    // out; what shows a state (a button held down, a bar filling) still moves.
    bool reduceMotion = false;

    RoutineScheduler& routines() { return routines_; }
    Invoker& invoker() { return invoker_; }
    TweenManager& tweens() { return *tweens_; }

    // Look-ups over every object, in creation order.
    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_) {
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;

    // Templates are named factories; each one returns a fresh, inactive object tree.
    using Factory = std::function<GameObject*(World&)>;
    void RegisterTemplate(std::string name, Factory factory);
    bool HasTemplate(std::string_view name) const;
    // Builds the template's tree and activates it (Awake and OnEnable run before this returns).
    GameObject* Instantiate(std::string_view templateName);

    // Services the host offers to the components (a store, a clock, ...), by type.
    template <class T>
    void SetService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* GetService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

  private:
    friend class GameObject;
    friend class Component;

    // Places in the order the components were added, for the Update or the LateUpdate phase. Every
    // component with that callback of its own keeps its place for the world's whole life; the place
    // of one that is not to be called now (asleep, disabled or not started) holds null, so places
    // never move and the loop touches no idle component. Most places of a busy map hold nobody, and
    // most frames fill or empty none: the loop walks a list of the filled ones, gathered again after
    // any change, and a bit per place, set while it holds a component, keeps the gathering cheap.
    struct Places {
        std::vector<Component*> at;
        std::vector<uint64_t> bits;
        std::vector<uint32_t> filled;
        bool changed = false;

        int Add() {
            at.push_back(nullptr);
            if (at.size() > bits.size() * 64) bits.push_back(0);
            return static_cast<int>(at.size() - 1);
        }
        void Set(int slot, Component* now) {
            const auto i = static_cast<std::size_t>(slot);
            if (at[i] == now) return;
            at[i] = now;
            const uint64_t bit = uint64_t{1} << (i % 64);
            if (now)
                bits[i / 64] |= bit;
            else
                bits[i / 64] &= ~bit;
            changed = true;
        }
    };

    void RegisterUpdates(Component* c, bool updates, bool lateUpdates);
    // Fills or empties the component's places as it becomes able or unable to receive its calls.
    void RefreshUpdateSlot(Component* c) {
        const bool live = c->enabledState_ && c->started_;
        if (c->updateSlot_ >= 0) updates_.Set(c->updateSlot_, live && c->receivesUpdates_ ? c : nullptr);
        if (c->lateSlot_ >= 0) lateUpdates_.Set(c->lateSlot_, live ? c : nullptr);
    }
    // Calls every filled place in order; `cursor` holds the place after the one being called.
    template <void (Component::*Call)()>
    void RunPlaces(Places& places, std::size_t& cursor);
    template <void (Component::*Call)()>
    void RunFilledPlaces(Places& places, std::size_t& cursor, std::size_t from, std::size_t end);
    void QueueStart(Component* c);
    void RunStarts();
    std::vector<GameObject*>& TransitionBuffer();
    void ReleaseTransitionBuffer() { --transitionDepth_; }

    std::vector<std::unique_ptr<GameObject>> objects_;
    Places updates_;
    Places lateUpdates_;
    std::vector<std::function<void()>> phaseStarts_;
    static constexpr std::size_t kNoCursor = static_cast<std::size_t>(-1);
    std::size_t updateCursor_ = kNoCursor;  // during the Update phase, the first place not yet reached
    std::size_t lateCursor_ = 0;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startsNow_;
    RoutineScheduler routines_{time};
    Invoker invoker_{time};
    std::unique_ptr<TweenManager> tweens_;
    std::map<std::string, Factory, std::less<>> templates_;
    std::map<std::type_index, void*> services_;
    std::deque<std::vector<GameObject*>> transitionBuffers_;  // a deque: references stay valid as it grows
    std::size_t transitionDepth_ = 0;
};

}  // namespace tk
