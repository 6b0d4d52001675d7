#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/Subscription.h"

namespace tk {

// One multicast event of the bus. A subscription is an (object, member function) pair; the same
// pair may be subscribed more than once and is then called once per subscription.
//
// The list is copy-on-write: a raise holds the list as it was when the raise began, so handlers
// that subscribe or unsubscribe change only later raises, and raising never allocates.
template <class... Args>
class Event final : public EventBase {
  public:
    // A subscription that ends when the returned object is reset or destroyed.
    template <auto Method, class T>
    [[nodiscard]] Subscription Connect(T* object) {
        const uint64_t token = NextToken();
        Append(Entry{object, &Call<Method, T>, token});
        return Subscription(this, token);
    }

    // Entries are appended with ever larger tokens and never reordered, so the list is sorted by
    // token: a binary search finds the one to end among the hundreds of a busy map's cars.
    void Disconnect(uint64_t token) override {
        if (!list_ || token == 0) return;
        const auto it = std::lower_bound(list_->begin(), list_->end(), token,
                                         [](const Entry& e, uint64_t t) { return e.token < t; });
        if (it != list_->end() && it->token == token && it->call)
            Erase(static_cast<std::size_t>(it - list_->begin()));
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const std::vector<Entry>> held = list_;  // keeps this raise's list
        if (!held) return;
        for (const Entry& s : *held)
            if (s.call) s.call(s.object, args...);
    }

    std::size_t Count() const { return list_ ? list_->size() - ended_ : 0; }
    void Clear() {
        list_.reset();
        ended_ = 0;
    }

  private:
    struct Entry {
        void* object;
        void (*call)(void*, Args...);
        uint64_t token;  // ascending along the list
    };

    // An ended subscription stays in its place, emptied, until they make up half of the list: a
    // car leaving its lane then costs no shifting of the hundreds of entries behind it.
    void Erase(std::size_t index) {
        std::vector<Entry>& list = Writable();
        list[index].call = nullptr;
        if (++ended_ * 2 < list.size()) return;
        Compact(list);
    }
    void Compact(std::vector<Entry>& list) {
        std::erase_if(list, [](const Entry& e) { return !e.call; });
        ended_ = 0;
    }
    // A full list that is a quarter ended entries drops them rather than grow: the list of an
    // event that components join and leave all the time then grows with its live subscriptions
    // alone, and stops allocating once it holds the most of them there have been.
    void Append(const Entry& entry) {
        std::vector<Entry>& list = Writable();
        if (list.size() == list.capacity() && ended_ * 4 >= list.size() && ended_ > 0) Compact(list);
        list.push_back(entry);
    }

    template <auto Method, class T>
    static void Call(void* object, Args... args) {
        (static_cast<T*>(object)->*Method)(args...);
    }

    // The list to change: the current one when no raise holds it, else a fresh copy, so that a
    // raise in progress keeps the list it began with. Components that subscribe at every enable
    // therefore cost no allocation once the list has grown to its size.
    std::vector<Entry>& Writable() {
        if (!list_) {
            list_ = std::make_shared<std::vector<Entry>>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<std::vector<Entry>>(*list_);
        }
        return *list_;
    }

    std::shared_ptr<std::vector<Entry>> list_;
    std::size_t ended_ = 0;  // emptied entries still in list_
};

}  // namespace tk
