#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

// What a suspended routine waits for before the scheduler resumes it.
struct RoutineWait {
    enum class Clock { None, Game, Real } clock = Clock::None;
    double until = 0;          // resume once the clock reaches this
    unsigned long long frame = 0;  // never resume in the frame that began the wait
};

struct RoutineState;  // owned by the scheduler, shared by a routine and the routines it awaits

// A timed routine: a C++20 coroutine that owns its frame. Awaiting one routine from another runs
// the inner one to its end (across frames) before the outer goes on.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // co_await on a routine: run it inside the caller's routine.
    bool await_ready() const noexcept { return !handle_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept;
    void await_resume();

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct RoutineState {
    std::coroutine_handle<> leaf;  // innermost routine to resume next
    RoutineWait wait;
    bool done = false;
};

// Waits. `seconds` counts game time, `real_seconds` real time; `next_frame` is a wait of 0.
struct WaitAwaiter {
    RoutineWait::Clock clock;
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter seconds(double s) { return {RoutineWait::Clock::Game, s}; }
inline WaitAwaiter real_seconds(double s) { return {RoutineWait::Clock::Real, s}; }
inline WaitAwaiter next_frame() { return {RoutineWait::Clock::Game, 0.0}; }

}  // namespace eng
