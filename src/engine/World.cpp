/*
 * Owns a world's objects and carries them through each frame. Step advances the clock, then runs
 * pending starts, phase calls, Update, routines, tweens, due calls, LateUpdate and end-of-frame
 * routines, in that order. Components taking part in Update or LateUpdate hold places in two
 * tables, which RunPlaces walks by index, handing over to RunFilledPlaces once a call changes the
 * table. Objects are found by scanning the owning list, and templates are factories kept by name.
 */
#include "engine/World.h"

#include <algorithm>
#include <bit>

#include "engine/Camera.h"
#include "engine/tween/TweenManager.h"

namespace tk {

World::World(uint64_t seed) : random(seed), tweens_(std::make_unique<TweenManager>(time)) {}

// Objects go first, so that a component's destructor still finds the routines, calls and tweens
// of its world.
World::~World() {
    // Transforms need this order too: one with a deferred value calls the world's tweens from its
    // destructor.
    objects_.clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent) {
        o->parent_ = parent;
        // No stale marking is needed for this link: a new transform starts wholly stale, which
        // suits a fresh parent as well as a stale one.
        o->transform.parent_ = &parent->transform;
        parent->children_.push_back(o);
    }
    o->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    return o;
}

void World::RegisterUpdates(Component* c, bool updates, bool lateUpdates) {
    if (updates) c->updateSlot_ = updates_.Add();  // filled once it has started
    if (lateUpdates) c->lateSlot_ = lateUpdates_.Add();
    RefreshUpdateSlot(c);
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.push_back(c);
}

void World::RunStarts() {
    if (pendingStarts_.empty()) return;
    // The swap leaves pendingStarts_ free to grow while the loop runs: a component queued from
    // within a Start waits for the next RunStarts.
    startsNow_.swap(pendingStarts_);
    for (Component* c : startsNow_) {
        c->startQueued_ = false;
        if (c->started_) continue;
        // It has left the queue with startQueued_ cleared, so it needs another QueueStart to get
        // its Start.
        if (!c->enabledState_) continue;  // waits until it is enabled again
        c->started_ = true;
        RefreshUpdateSlot(c);
        c->Start();
    }
    startsNow_.clear();
}

template <void (Component::*Call)()>
void World::RunPlaces(Places& places, std::size_t& cursor) {
    // Components added during the phase join it from the next frame: their places lie past n.
    const std::size_t n = places.at.size();
    // Rebuilt from the bits only after a change, in rising order: bits 0 and 2 of word 1 give
    // places 64 and 66.
    if (places.changed) {
        places.changed = false;
        places.filled.clear();
        places.filled.reserve(n);
        for (std::size_t word = 0; word < places.bits.size(); ++word)
            for (uint64_t bits = places.bits[word]; bits; bits &= bits - 1)
                places.filled.push_back(static_cast<uint32_t>(word * 64 + std::countr_zero(bits)));
    }
    for (const uint32_t place : places.filled) {
        cursor = place + 1;
        Component* c = places.at[place];
        if (c && c->enabledState_ && c->started_) (c->*Call)();
        // That call filled or emptied places: the list no longer holds, the bits do.
        if (places.changed) return RunFilledPlaces<Call>(places, cursor, place + 1, n);
    }
}

// The places in [from, end) that hold a component, each read at the moment the loop reaches it,
// so that a call may fill or empty places still ahead.
template <void (Component::*Call)()>
void World::RunFilledPlaces(Places& places, std::size_t& cursor, std::size_t from, std::size_t end) {
    for (std::size_t word = from / 64; word * 64 < end; ++word) {
        const std::size_t left = end - word * 64;
        // A shift by 64 would be undefined, hence the separate case for a full word. With end 130,
        // word 2 has 2 places left and the mask is binary 11.
        const uint64_t inPhase = left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
        // From 70 starts in word 1 with its low 6 bits set, which skips places 64 to 69.
        uint64_t passed = word == from / 64 ? (uint64_t{1} << (from % 64)) - 1 : 0;
        while (const uint64_t ahead = places.bits[word] & inPhase & ~passed) {
            const int bit = std::countr_zero(ahead);
            // Marks this bit and all below it as done, so a place filled behind the loop is not
            // run. For bit 63 the shift gives 0, and 0 - 1 sets the whole word.
            passed |= (uint64_t{2} << bit) - 1;
            const std::size_t i = word * 64 + static_cast<std::size_t>(bit);
            cursor = i + 1;
            Component* c = places.at[i];
            if (c->enabledState_ && c->started_) (c->*Call)();
        }
    }
}

// Each nested call gets a buffer of its own: depth 0 takes the first, depth 1 the second. The
// depth is only raised here, and the buffer is not emptied.
std::vector<GameObject*>& World::TransitionBuffer() {
    if (transitionDepth_ == transitionBuffers_.size()) transitionBuffers_.emplace_back();
    return transitionBuffers_[transitionDepth_++];
}

void World::Step(float unscaledSeconds) {
    time.unscaledDeltaTime = unscaledSeconds;
    // A timeScale of 0.5 turns a 0.02 s frame into 0.01 s; at 0 the scaled time stands still while
    // the phases still run.
    time.deltaTime = unscaledSeconds * time.timeScale;
    time.unscaledTime += unscaledSeconds;
    time.time += time.deltaTime;
    ++time.frameCount;

    RunStarts();
    updateCursor_ = 0;
    for (const auto& call : phaseStarts_) call();
    RunPlaces<&Component::Update>(updates_, updateCursor_);
    updateCursor_ = kNoCursor;
    routines_.ResumeWaiting();
    tweens_->Update();
    invoker_.RunDue();
    RunPlaces<&Component::LateUpdate>(lateUpdates_, lateCursor_);
    routines_.ResumeEndOfFrame();
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

void World::RegisterTemplate(std::string name, Factory factory) {
    // Registering a name again replaces its factory.
    templates_[std::move(name)] = std::move(factory);
}

bool World::HasTemplate(std::string_view name) const {
    return templates_.find(name) != templates_.end();
}

GameObject* World::Instantiate(std::string_view templateName) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) return nullptr;
    GameObject* root = it->second(*this);
    // Activation comes after the factory returns, so the factory can finish building first.
    if (root) root->SetActive(true);
    return root;
}

}  // namespace tk
