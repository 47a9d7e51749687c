#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

// A drag notification with parameterless callbacks, added and removed one at a time:
//   const ActionEvent::Token t = drag.ActionDownEvent.add([] { ... });
//   drag.ActionDownEvent.remove(t);
// Raising calls the callbacks subscribed at that moment, in the order they were added.
class ActionEvent {
public:
    using Callback = std::function<void()>;

    struct Token {
        std::uint64_t value = 0;  // 0 names nothing
        bool operator==(const Token&) const = default;
    };

    [[nodiscard]] Token add(Callback callback) {
        const Token t{next_++};
        callbacks_.emplace_back(t, std::move(callback));
        return t;
    }
    // Takes out the one callback `t` names; false when it was not subscribed.
    bool remove(Token t) {
        return std::erase_if(callbacks_, [t](const auto& entry) { return entry.first == t; }) > 0;
    }

    [[nodiscard]] bool empty() const { return callbacks_.empty(); }
    [[nodiscard]] std::size_t size() const { return callbacks_.size(); }

    // Does nothing when no one listens; otherwise calls a snapshot, so a callback may add or
    // remove callbacks (its own included) while it runs.
    void raise() const {
        if (callbacks_.empty()) return;
        const auto snapshot = callbacks_;
        for (const auto& [token, callback] : snapshot)
            if (callback) callback();
    }

private:
    std::vector<std::pair<Token, Callback>> callbacks_;
    std::uint64_t next_ = 1;
};

}  // namespace game
