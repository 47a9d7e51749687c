#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/subsystem.hpp"
#include "engine/physics/contacts.hpp"
#include "engine/physics/ray.hpp"
#include "engine/physics/sweep.hpp"

namespace eng {

class Collider;
class Collider2D;

// Colliders, camera rays and trigger contacts.
//
// A collider takes part while it is enabled, its object is shown and it is not marked for
// destruction. Each step (after update, routines and tweens) finds the touching pairs and sends
// begin, every-frame and end to every enabled component of both objects, each with the other
// collider. A pair needs at least one trigger; 3D meets only 3D and 2D only 2D; colliders of
// one object, or of an object and its own descendants, never meet.
//
// A pair also ends when one side is hidden, disabled or destroyed. The end then goes only to the
// side still taking part; the side that left gets nothing. A side that is destroyed after the
// step of its frame ends its pairs as it goes, in the destruction phase. No callback ever
// reaches a component that is destroyed or marked for destruction.
class Physics : public Subsystem {
public:
    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void step();  // finds overlapping pairs and sends contact begin, stay and end

    static constexpr float kNoLimit = std::numeric_limits<float>::max();
    // Every 3D collider the ray meets, triggers too, nearest first (ties in id order).
    [[nodiscard]] std::vector<RayHit> raycast_all(const Ray& ray, float max_distance = kNoLimit) const;
    void raycast_all(const Ray& ray, std::vector<RayHit>& out, float max_distance = kNoLimit) const;
    [[nodiscard]] std::optional<RayHit> raycast(const Ray& ray, float max_distance = kNoLimit) const;

    [[nodiscard]] std::size_t collider_count() const { return solid_.size() + flat_.size(); }
    [[nodiscard]] const std::vector<ContactPair>& contacts() const { return contacts_.pairs(); }

    void run_phase(const Time&) override { step(); }
    void on_scene_unloaded() override;

private:
    friend class Collider;
    friend class Collider2D;
    void enlist(Collider& c);
    void delist(Collider& c);
    void destroyed(Collider& c);
    void enlist(Collider2D& c);
    void delist(Collider2D& c);
    void destroyed(Collider2D& c);

    template <typename C> void refresh(SweepAndPrune& sweep);
    void end_pairs_of(ComponentId id);
    void deliver(const ContactSet::Event& event);

    SweepAndPrune solid_;  // 3D
    SweepAndPrune flat_;   // 2D
    ContactSet contacts_;
};

Physics& physics();  // the running engine's

}  // namespace eng
