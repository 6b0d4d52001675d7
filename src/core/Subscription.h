#pragma once

#include <cstdint>
#include <utility>

namespace tk {

// What an event needs to end one subscription by its token. Events live for the whole program
// (the bus is static), so a subscription may hold a plain pointer to one.
class EventBase {
  public:
    virtual void Disconnect(uint64_t token) = 0;

  protected:
    ~EventBase() = default;
    static uint64_t NextToken() {
        // Never reused, not even across games, so a token outliving a bus reset ends nothing else.
        static uint64_t next = 0;
        return ++next;
    }
};

// One subscription to one event, ended when reset or destroyed. "While enabled" is a member reset
// in OnDisable; "for the whole run" a member that lives as long as its component.
class Subscription {
  public:
    Subscription() = default;
    Subscription(EventBase* event, uint64_t token) : event_(event), token_(token) {}
    Subscription(Subscription&& other) noexcept
        : event_(std::exchange(other.event_, nullptr)), token_(std::exchange(other.token_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::exchange(other.event_, nullptr);
            token_ = std::exchange(other.token_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (event_) event_->Disconnect(token_);
        event_ = nullptr;
        token_ = 0;
    }
    bool Connected() const { return event_ != nullptr; }

  private:
    EventBase* event_ = nullptr;
    uint64_t token_ = 0;
};

}  // namespace tk
