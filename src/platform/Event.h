#pragma once
// A private multicast event: handlers are added and removed by token, and raising it
// calls every handler over a copy of the list, so a handler may add or remove others.
// Copying the owner never copies its handlers.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace thornvale {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    // Handlers belong to the object they were attached to: a copy starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Token Add(Handler handler) {
        const Token token = ++lastToken_;
        handlers_.emplace_back(token, std::move(handler));
        return token;
    }
    void Remove(Token token) {
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }

    void Raise(Args... args) const {
        const auto copy = handlers_;
        for (const auto& entry : copy) entry.second(args...);
    }

private:
    std::vector<std::pair<Token, Handler>> handlers_;
    Token lastToken_ = 0;
};

}  // namespace thornvale
