#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

// A notification with any number of subscribers, called in the order they subscribed.
template <typename Sender>
class ButtonEvent {
public:
    using Handler = std::function<void(Sender&)>;

    // Returns a token for unsubscribe().
    std::uint64_t subscribe(Handler handler) {
        handlers_.push_back({next_, std::move(handler)});
        return next_++;
    }
    void unsubscribe(std::uint64_t token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    [[nodiscard]] std::size_t size() const { return handlers_.size(); }

    void raise(Sender& sender) const {
        // A copy, so a handler may subscribe or unsubscribe while it runs.
        const auto snapshot = handlers_;
        for (const auto& [token, handler] : snapshot) handler(sender);
    }

private:
    std::vector<std::pair<std::uint64_t, Handler>> handlers_;
    std::uint64_t next_ = 1;
};

}  // namespace game
