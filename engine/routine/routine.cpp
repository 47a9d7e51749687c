/*
 * Passes control between nested routines and records their waits. Awaiting links the inner routine
 * to its caller and their shared state, whose leaf is the coroutine to resume; finishing moves
 * leaf back to the caller.
 */
#include "engine/routine/routine.hpp"

#include "engine/base/time.hpp"
#include "engine/routine/scheduler.hpp"

namespace eng {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    // With no caller the outermost routine has ended, and the noop handle returns control to
    // whoever resumed it.
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> caller) noexcept {
    handle_.promise().state = caller.promise().state;
    handle_.promise().continuation = caller;
    if (handle_.promise().state) handle_.promise().state->leaf = handle_;
    return handle_;
}

void Routine::await_resume() {
    // An exception stored by the inner routine resurfaces here, inside its caller.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineState* state = h.promise().state;
    if (!state) return;
    state->leaf = h;
    RoutineScheduler* scheduler = RoutineScheduler::current();
    double now = 0;
    std::uint64_t frame = 0;
    if (scheduler) {
        const Time& t = scheduler->time();
        now = clock == RoutineWait::Clock::Real ? t.real_time : t.time;
        frame = t.frame;
    }
    // At game time 3.0, seconds(0.5) sets until to 3.5.
    state->wait = {clock, now + duration, frame};
}

}  // namespace eng
