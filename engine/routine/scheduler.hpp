#pragma once
#include <memory>
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/routine/routine.hpp"

namespace eng {

struct Time;

// Runs the routines of every component. A routine belongs to its component: it ends when the
// component or its object is destroyed, or the object is hidden.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    // Runs the routine to its first wait at once, then keeps it. Returns an id for stop().
    std::uint64_t start(ComponentId owner, ObjectId object, Routine routine, const char* name);
    void stop(std::uint64_t id);
    void stop_owned_by(ComponentId owner);
    void stop_on_object(ObjectId object);
    void clear();

    void resume_due();  // once per frame
    std::size_t running() const { return entries_.size(); }
    bool is_running(std::uint64_t id) const;

    // The wait a routine is suspending on records itself here.
    static RoutineScheduler* current();
    const Time& time() const { return time_; }

private:
    struct Entry {
        std::uint64_t id;
        ComponentId owner;
        ObjectId object;
        Routine::Handle root;
        std::unique_ptr<RoutineState> state;
        const char* name;
    };
    bool step(Entry& e);  // false when the routine is over
    void destroy(Entry& e);
    void destroy_finished();  // finished and stopped routines go, with their frames

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t next_id_ = 1;
};

}  // namespace eng
