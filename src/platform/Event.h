#pragma once
// A private multicast event: handlers are added and removed by token, and raising it calls every
// handler over a copy of the list, so a handler may add or remove others. A handler removed during a
// raise is not called later in that raise; one added during a raise is first called by the next raise.
// Copying the owner never copies its handlers.
//
// Code outside the simulation (the shell, views, popups) attaches with Subscribe(), which answers a
// Subscription: it detaches the handler when it goes, and is harmless if the event went first.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace thornvale {

namespace detail {
// What a subscription needs of its event, whatever the event's arguments.
class EventLink {
  public:
    virtual ~EventLink() = default;
    virtual void Remove(std::uint64_t token) = 0;
};
}  // namespace detail

// Detaches its handler from its event when destroyed or reset. Move-only.
class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventLink> link, std::uint64_t token)
        : link_(std::move(link)), token_(token) {}
    Subscription(Subscription&& other) noexcept : link_(std::move(other.link_)), token_(other.token_) {
        other.link_.reset();
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            link_ = std::move(other.link_);
            token_ = other.token_;
            other.link_.reset();
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (const auto link = link_.lock()) link->Remove(token_);
        link_.reset();
    }
    // True while the handler is attached to a living event.
    bool Active() const { return !link_.expired(); }

  private:
    std::weak_ptr<detail::EventLink> link_;
    std::uint64_t token_ = 0;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    // Handlers belong to the object they were attached to: a copy starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Token Add(Handler handler) { return State().Add(std::move(handler)); }
    // For owners outside the simulation: the handler goes when the answer goes.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const Token token = Add(std::move(handler));
        return Subscription(std::weak_ptr<detail::EventLink>(state_), token);
    }
    void Remove(Token token) {
        if (state_) state_->Remove(token);
    }
    void Clear() {
        if (state_) state_->Clear();
    }
    bool Empty() const { return !state_ || state_->entries.empty(); }
    std::size_t Count() const { return state_ ? state_->entries.size() : 0; }

    void Raise(Args... args) const {
        if (!state_) return;
        // The copy keeps every entry alive even if a handler destroys this event's owner.
        const auto copy = state_->entries;
        for (const auto& entry : copy)
            if (!entry->removed) entry->handler(args...);
    }

  private:
    struct Entry {
        Token token;
        Handler handler;
        bool removed = false;
    };
    struct Handlers : detail::EventLink {
        std::vector<std::shared_ptr<Entry>> entries;
        Token lastToken = 0;

        Token Add(Handler handler) {
            entries.push_back(std::make_shared<Entry>(Entry{++lastToken, std::move(handler)}));
            return lastToken;
        }
        void Remove(Token token) override {
            std::erase_if(entries, [token](const auto& entry) {
                if (entry->token != token) return false;
                entry->removed = true;
                return true;
            });
        }
        void Clear() {
            for (const auto& entry : entries) entry->removed = true;
            entries.clear();
        }
    };

    Handlers& State() {
        if (!state_) state_ = std::make_shared<Handlers>();
        return *state_;
    }

    // Made on the first handler: most events of most records never get one.
    std::shared_ptr<Handlers> state_;
};

}  // namespace thornvale
