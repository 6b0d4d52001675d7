#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace tk {

class World;

// A named node of the scene. Objects are owned by their World and live as long as it does.
class GameObject {
  public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    Transform transform;

    World& world() const { return *world_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }

    // Re-parents; by default the world pose is kept, as the editor does.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Moves the object behind all its siblings: the interface draws it over them, and it is the
    // first of them a press reaches.
    void SetAsLastSibling();

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* component = owned.get();
        Attach(std::move(owned), HasOwn<T>(&T::Update), HasOwn<T>(&T::LateUpdate));
        return component;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // Depth-first in hierarchy order, starting with this object.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* child : children_) child->GetComponentsInChildren(out, includeInactive);
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // A direct child by name, or a path of child names separated by '/'.
    GameObject* FindChild(std::string_view path) const;
    // The first descendant (depth-first, including inactive ones) with this name.
    GameObject* FindDescendant(std::string_view name) const;

  private:
    friend class World;

    template <class T, class M>
    static constexpr bool HasOwn(M) {
        return !std::is_same_v<M, void (Component::*)()>;
    }

    void Attach(std::unique_ptr<Component> component, bool updates, bool lateUpdates);
    void RefreshHierarchyState();
    void Activate();
    void Deactivate();
    void Transition(bool becomingActive);
    void CollectTransitions(bool becomingActive, std::vector<GameObject*>& out);
    void DeliverEnable();
    void WakeAndEnable(Component* c);
    void DeliverDisable();

    World* world_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

}  // namespace tk
