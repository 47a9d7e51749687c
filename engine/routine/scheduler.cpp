/*
 * Keeps a list of coroutines and resumes the ones whose wait has run out. start() runs a routine
 * to its first suspension, and later resume_due() calls carry it on through the leaf handle in its
 * RoutineState. The stop calls merely set that state's done flag; the coroutine frames go in
 * destroy_finished(), which is held back while g_current shows that a routine is running.
 */
#include "engine/routine/scheduler.hpp"

#include <algorithm>
#include <string>

#include "engine/base/guard.hpp"
#include "engine/base/log.hpp"
#include "engine/base/time.hpp"

namespace eng {
namespace {
RoutineScheduler* g_current = nullptr;

// Puts back the previous scheduler instead of null, because a routine may call start() and so nest
// one step() inside another.
struct CurrentGuard {
    RoutineScheduler* previous;
    explicit CurrentGuard(RoutineScheduler* s) : previous(g_current) { g_current = s; }
    ~CurrentGuard() { g_current = previous; }
};
}  // namespace

RoutineScheduler* RoutineScheduler::current() { return g_current; }

RoutineScheduler::~RoutineScheduler() { clear(); }

std::uint64_t RoutineScheduler::start(ComponentId owner, ObjectId object, Routine routine, const char* name) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = next_id_++;
    entry->owner = owner;
    entry->object = object;
    // Ownership of the coroutine frame passes from the Routine to the entry here; from now on
    // destroy() has to free it.
    entry->root = routine.release();
    entry->state = std::make_unique<RoutineState>();
    entry->state->leaf = entry->root;
    entry->root.promise().state = entry->state.get();
    entry->name = name ? name : "routine";
    // The Entry lives on the heap, so this reference stays good when the routine starts others and
    // entries_ reallocates.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    const std::uint64_t id = e.id;
    if (!step(e)) {
        // Finished (or failed) before its first wait. Inside another routine the sweep waits,
        // since the resume loop is walking the list.
        e.state->done = true;
        if (!g_current) destroy_finished();
    }
    return id;
}

bool RoutineScheduler::step(Entry& e) {
    if (!e.root || e.state->done) return false;
    CurrentGuard guard(this);
    e.state->leaf.resume();
    if (e.state->done) {
        if (auto err = e.root.promise().error) report_exception(e.name, err);
        return false;
    }
    return true;
}

void RoutineScheduler::destroy(Entry& e) {
    if (e.root) e.root.destroy();
    e.root = {};
}

void RoutineScheduler::resume_due() {
    // Index loop: routines started while others run are appended and wait for a later frame.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.root || e.state->done) continue;
        const RoutineWait& w = e.state->wait;
        // A wait with frame 10 is passed over through frame 10 and can end in frame 11 at the
        // earliest, even if its time is already up.
        if (time_.frame <= w.frame) continue;
        const double now = w.clock == RoutineWait::Clock::Real ? time_.real_time : time_.time;
        // The small slack absorbs rounding in the clock: with until at 2.0, a clock at
        // 1.9999999995 already counts as due.
        if (now + 1e-9 < w.until) continue;
        if (!step(*entries_[i])) entries_[i]->state->done = true;
    }
    // Frames are destroyed only here and outside any routine, never while one is executing.
    destroy_finished();
}

void RoutineScheduler::stop(std::uint64_t id) {
    for (auto& e : entries_)
        if (e->id == id) e->state->done = true;
    if (!g_current) destroy_finished();
}

void RoutineScheduler::stop_owned_by(ComponentId owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->state->done = true;
    if (!g_current) destroy_finished();
}

void RoutineScheduler::stop_on_object(ObjectId object) {
    for (auto& e : entries_)
        if (e->object == object) e->state->done = true;
    if (!g_current) destroy_finished();
}

void RoutineScheduler::destroy_finished() {
    std::erase_if(entries_, [this](auto& e) {
        if (!e->root || e->state->done) {
            destroy(*e);
            return true;
        }
        return false;
    });
}

// Turns false as soon as a routine is stopped, while running() still counts the entry until the
// next sweep.
bool RoutineScheduler::is_running(std::uint64_t id) const {
    for (const auto& e : entries_)
        if (e->id == id && !e->state->done) return true;
    return false;
}

// Destroys the frames at once, without the done flag or a look at g_current, so it belongs outside
// any routine.
void RoutineScheduler::clear() {
    for (auto& e : entries_) destroy(*e);
    entries_.clear();
}

}  // namespace eng
