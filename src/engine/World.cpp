#include "engine/World.h"

#include <algorithm>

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
    // Index loops: components added during the phase join it from the next frame.
    const std::size_t n = updaters_.size();
    if (placesChanged_) {
        filledPlaces_.clear();
        filledPlaces_.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            if (updaters_[i]) filledPlaces_.push_back(static_cast<uint32_t>(i));
        placesChanged_ = false;
    }
    std::size_t i = 0;
    for (const uint32_t place : filledPlaces_) {
        i = place;
        updateCursor_ = i + 1;
        Component* c = updaters_[i];
        if (c && c->enabledState_ && c->started_) c->Update();
        ++i;
        // An update that woke, slept or started a component leaves the gathered places behind:
        // the rest of the phase walks every place, as if nothing had been gathered.
        if (placesChanged_) {
            for (; i < n; ++i) {
                updateCursor_ = i + 1;
                Component* d = updaters_[i];
                if (d && d->enabledState_ && d->started_) d->Update();
            }
            return;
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
