#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace tk {

// One multicast event of the bus. A subscription is an (object, member function) pair; the same
// pair may be subscribed more than once and is then called once per subscription.
//
// The list is copy-on-write: a raise holds the list as it was when the raise began, so handlers
// that subscribe or unsubscribe change only later raises, and raising never allocates.
template <class... Args>
class Event {
public:
    template <auto Method, class T>
    void Subscribe(T* object) {
        Writable().push_back(Subscription{object, &KeyOf<Method>, &Call<Method, T>});
    }

    // Removes the last subscription of that very pair; nothing when there is none.
    template <auto Method, class T>
    void Unsubscribe(T* object) {
        if (!list_) return;
        for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
            if (it->object == object && it->key == &KeyOf<Method>) {
                const auto index = static_cast<std::size_t>(std::distance(it, list_->rend()) - 1);
                std::vector<Subscription>& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
        }
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const std::vector<Subscription>> held = list_;  // keeps this raise's list
        if (!held) return;
        for (const Subscription& s : *held) s.call(s.object, args...);
    }

    std::size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

private:
    struct Subscription {
        void* object;
        char* key;
        void (*call)(void*, Args...);
    };

    template <auto Method>
    static inline char KeyOf = 0;  // mutable, so no two keys can share an address

    template <auto Method, class T>
    static void Call(void* object, Args... args) {
        (static_cast<T*>(object)->*Method)(args...);
    }

    // The list to change: the current one when no raise holds it, else a fresh copy, so that a
    // raise in progress keeps the list it began with. Components that subscribe at every enable
    // therefore cost no allocation once the list has grown to its size.
    std::vector<Subscription>& Writable() {
        if (!list_) {
            list_ = std::make_shared<std::vector<Subscription>>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<std::vector<Subscription>>(*list_);
        }
        return *list_;
    }

    std::shared_ptr<std::vector<Subscription>> list_;
};

}  // namespace tk
