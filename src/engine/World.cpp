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
    objects_.clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent) {
        o->parent_ = parent;
        o->transform.parent_ = &parent->transform;
        parent->children_.push_back(o);
    }
    o->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    return o;
}

void World::RegisterUpdates(Component* c, bool updates, bool lateUpdates) {
    if (updates) {
        c->updateSlot_ = static_cast<int>(updaters_.size());
        updaters_.push_back(nullptr);  // filled once it has started
        if (updaters_.size() > filledBits_.size() * 64) filledBits_.push_back(0);
        RefreshUpdateSlot(c);
    }
    if (lateUpdates) lateUpdaters_.push_back(c);
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.push_back(c);
}

void World::RunStarts() {
    if (pendingStarts_.empty()) return;
    startsNow_.swap(pendingStarts_);
    for (Component* c : startsNow_) {
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->enabledState_) continue;  // waits until it is enabled again
        c->started_ = true;
        RefreshUpdateSlot(c);
        c->Start();
    }
    startsNow_.clear();
}

void World::RunUpdates() {
    // Components added during the phase join it from the next frame: their places lie past n.
    const std::size_t n = updaters_.size();
    if (placesChanged_) {
        placesChanged_ = false;
        filledPlaces_.clear();
        filledPlaces_.reserve(n);
        for (std::size_t word = 0; word < filledBits_.size(); ++word)
            for (uint64_t bits = filledBits_[word]; bits; bits &= bits - 1)
                filledPlaces_.push_back(static_cast<uint32_t>(word * 64 + std::countr_zero(bits)));
    }
    for (const uint32_t place : filledPlaces_) {
        updateCursor_ = place + 1;
        Component* c = updaters_[place];
        if (c && c->enabledState_ && c->started_) c->Update();
        // That update filled or emptied places: the list no longer holds, the bits do.
        if (placesChanged_) return UpdateFilledPlaces(place + 1, n);
    }
}

// The places in [from, end) that hold a component, each read at the moment the loop reaches it,
// so that an update may fill or empty places still ahead.
void World::UpdateFilledPlaces(std::size_t from, std::size_t end) {
    for (std::size_t word = from / 64; word * 64 < end; ++word) {
        const std::size_t left = end - word * 64;
        const uint64_t inPhase = left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
        uint64_t passed = word == from / 64 ? (uint64_t{1} << (from % 64)) - 1 : 0;
        while (const uint64_t ahead = filledBits_[word] & inPhase & ~passed) {
            const int bit = std::countr_zero(ahead);
            passed |= (uint64_t{2} << bit) - 1;
            const std::size_t i = word * 64 + static_cast<std::size_t>(bit);
            updateCursor_ = i + 1;
            Component* c = updaters_[i];
            if (c->enabledState_ && c->started_) c->Update();
        }
    }
}

std::vector<GameObject*>& World::TransitionBuffer() {
    if (transitionDepth_ == transitionBuffers_.size()) transitionBuffers_.emplace_back();
    return transitionBuffers_[transitionDepth_++];
}

void World::Step(float unscaledSeconds) {
    time.unscaledDeltaTime = unscaledSeconds;
    time.deltaTime = unscaledSeconds * time.timeScale;
    time.unscaledTime += unscaledSeconds;
    time.time += time.deltaTime;
    ++time.frameCount;

    RunStarts();
    updateCursor_ = 0;
    for (const auto& call : phaseStarts_) call();
    RunUpdates();
    updateCursor_ = kNoCursor;
    routines_.ResumeWaiting();
    tweens_->Update();
    invoker_.RunDue();
    for (std::size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->enabledState_ && c->started_) c->LateUpdate();
    }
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
    templates_[std::move(name)] = std::move(factory);
}

bool World::HasTemplate(std::string_view name) const {
    return templates_.find(name) != templates_.end();
}

GameObject* World::Instantiate(std::string_view templateName) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) return nullptr;
    GameObject* root = it->second(*this);
    if (root) root->SetActive(true);
    return root;
}

}  // namespace tk
