#pragma once
#include <cstddef>
#include <functional>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/guard.hpp"

namespace eng {

// Hands work from any thread to the main thread: SDK callbacks post here, and the component that
// owns the queue drains it in its update, where touching game state is safe.
class MainThreadQueue {
public:
    void post(std::function<void()> task) {
        std::lock_guard lock(m_);
        tasks_.push_back(std::move(task));
    }

    // Runs what was posted before the call, in order; posts made while draining wait for the next.
    // A task that throws is logged and the rest still run.
    std::size_t drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(m_);
            now.swap(tasks_);
        }
        for (auto& task : now) guarded("handed-over callback", task);
        return now.size();
    }

    [[nodiscard]] std::size_t size() const {
        std::lock_guard lock(m_);
        return tasks_.size();
    }

private:
    mutable std::mutex m_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace eng
