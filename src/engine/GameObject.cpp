#include "engine/GameObject.h"

#include <algorithm>

#include "engine/World.h"

namespace tk {

GameObject::GameObject(World& world, std::string name)
    : name(std::move(name)), transform(*this), world_(&world) {}

void GameObject::Attach(std::unique_ptr<Component> owned, bool updates, bool lateUpdates) {
    Component* c = owned.get();
    c->object_ = this;
    c->transform_ = &transform;
    c->world_ = world_;
    components_.push_back(std::move(owned));
    world_->RegisterUpdates(c, updates, lateUpdates);
    if (activeInHierarchy_) WakeAndEnable(c);
}

// Awake once, then OnEnable if the object is still active (Awake may have changed that).
void GameObject::WakeAndEnable(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (activeInHierarchy_ && c->enabledSelf_ && !c->enabledState_) {
        c->enabledState_ = true;
        world_->RefreshUpdateSlot(c);
        world_->QueueStart(c);
        c->OnEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshHierarchyState();
}

void GameObject::RefreshHierarchyState() {
    const bool should = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (should == activeInHierarchy_) return;
    if (should)
        Activate();
    else
        Deactivate();
}

// The whole subtree changes state first, then hears of it in hierarchy order (parents before
// children), so a component woken by the change already sees its children active. Callbacks may
// activate or deactivate other objects, or these again; every delivery re-checks the state, so
// no component hears OnEnable or OnDisable twice in a row.
void GameObject::CollectTransitions(bool becomingActive, std::vector<GameObject*>& out) {
    const bool should = becomingActive && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (should == activeInHierarchy_ && this != out.front()) return;
    activeInHierarchy_ = should;
    if (this != out.front()) out.push_back(this);
    for (GameObject* child : children_) child->CollectTransitions(becomingActive, out);
}

void GameObject::Activate() {
    Transition(true);
}

void GameObject::Deactivate() {
    Transition(false);
}

void GameObject::Transition(bool becomingActive) {
    // Callbacks may start transitions of their own: each nesting level has its own list, reused
    // from one transition to the next (cars are re-activated all the time).
    std::vector<GameObject*>& changed = world_->TransitionBuffer();
    changed.assign(1, this);
    CollectTransitions(becomingActive, changed);
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (becomingActive)
            changed[i]->DeliverEnable();
        else
            changed[i]->DeliverDisable();
    }
    world_->ReleaseTransitionBuffer();
}

void GameObject::DeliverEnable() {
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
        WakeAndEnable(components_[i].get());
}

void GameObject::DeliverDisable() {
    for (std::size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        world_->routines().StopAllOf(*c);
        if (c->enabledState_) {
            c->enabledState_ = false;
            world_->RefreshUpdateSlot(c);
            c->OnDisable();
        }
    }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // an object cannot become its own descendant
    const glm::vec3 worldPos = transform.position();
    const glm::quat worldRot = transform.rotation();
    const glm::vec3 worldScale = transform.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    transform.parent_ = parent_ ? &parent_->transform : nullptr;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->transform.lossyScale() : glm::vec3(1.0f);
        transform.SetLocalScale(worldScale / parentScale);
    }
    transform.MarkStale();
    RefreshHierarchyState();
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    std::vector<GameObject*>& siblings = parent_->children_;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : current->children_) {
            if (child->name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

GameObject* GameObject::FindDescendant(std::string_view wanted) const {
    for (GameObject* child : children_) {
        if (child->name == wanted) return child;
        if (GameObject* found = child->FindDescendant(wanted)) return found;
    }
    return nullptr;
}

}  // namespace tk
