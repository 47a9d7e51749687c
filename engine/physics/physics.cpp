#include "engine/physics/physics.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/base/guard.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"

namespace eng {
namespace {

// True for one and the same object and for ancestor and descendant either way round; siblings are
// not related. The first loop starts at a itself and so covers a == b, which lets the second start
// at b's parent.
bool related(const GameObject* a, const GameObject* b) {
    for (const GameObject* p = a; p; p = p->parent())
        if (p == b) return true;
    for (const GameObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

bool taking_part(const Component& c) { return c.is_active_and_enabled(); }


// Every enabled component of `self`'s object hears about `other`, if `self` still takes part.
template <typename C, typename Hook>
void tell(C& self, C& other, Hook hook, const char* hook_name) {
    // Checked at delivery, not when the pair was found: an earlier callback, even one of the other
    // side's for this same event, may have disabled this collider.
    if (!taking_part(self)) return;
    GameObject& obj = self.game_object();
    // Components added by a callback hear from the next step on; the list only grows here.
    const std::size_t n = obj.components().size();
    for (std::size_t i = 0; i < n; ++i) {
        // Fetched by index each time, since a callback that adds a component may move the list's
        // storage.
        Component* comp = obj.components()[i].get();
        if (!comp->is_active_and_enabled()) continue;
        guarded([&] { return callback_site(*comp, hook_name); }, [&] { (comp->*hook)(other); });
    }
}

template <typename C>
C* resolve(ComponentId id) {
    // The cast is unchecked, so C must match the list or the flat flag that the id came with.
    return static_cast<C*>(world().get(id));
}

}  // namespace

Physics::Physics() = default;
Physics::~Physics() = default;

Physics& physics() { return engine().subsystem<Physics>(); }

void Physics::enlist(Collider& c) { solid_.add(c.id()); }
// Only the list entry goes. Open pairs stay in contacts_, and the next step no longer finds them
// and sends the exit.
void Physics::delist(Collider& c) { solid_.remove(c.id()); }
void Physics::enlist(Collider2D& c) { flat_.add(c.id()); }
void Physics::delist(Collider2D& c) { flat_.remove(c.id()); }
// Pairs must end now: by the next step the id may no longer resolve, and deliver would then drop
// the exit that the other side is due.
void Physics::destroyed(Collider& c) {
    solid_.remove(c.id());
    end_pairs_of(c.id());
}
void Physics::destroyed(Collider2D& c) {
    flat_.remove(c.id());
    end_pairs_of(c.id());
}

void Physics::end_pairs_of(ComponentId id) {
    // The dying collider is still whole here, so the other side can be handed a reference to it.
    contacts_.remove_all_of(id, [&](const ContactPair& p) { deliver({ContactSet::Phase::Exit, p}); });
}

template <typename C>
void Physics::refresh(SweepAndPrune& sweep) {
    auto& entries = sweep.entries();
    std::size_t kept = 0;  // entries of colliders that are gone are dropped on the way
    for (std::size_t i = 0; i < entries.size(); ++i) {
        C* found = resolve<C>(entries[i].id);
        if (!found) continue;
        if (kept != i) entries[kept] = entries[i];
        SweepAndPrune::Entry& e = entries[kept++];
        C& c = *found;
        e.live = taking_part(c);
        e.trigger = c.is_trigger;
        e.object = &c.game_object();
        e.box = c.world_box();
        e.bounds = e.box.bounds();
    }
    entries.resize(kept);
    sweep.sort();
}

void Physics::step() {
    contacts_.begin_step();

    refresh<Collider>(solid_);
    solid_.for_each_overlap([&](const SweepAndPrune::Entry& a, const SweepAndPrune::Entry& b) {
        if (!a.trigger && !b.trigger) return;
        // The plain z comparison comes first and the separating-axis test last, so most of the
        // work is spent on pairs that passed the rest.
        if (!a.box.overlaps_z(b.box) || related(a.object, b.object) || !a.box.overlaps_xy(b.box)) return;
        contacts_.add(ContactPair::of(a.id, b.id, false));
    });

    // Both kinds feed the same contact set; the last argument of ContactPair::of tells deliver
    // which type to resolve.
    refresh<Collider2D>(flat_);
    flat_.for_each_overlap([&](const SweepAndPrune::Entry& a, const SweepAndPrune::Entry& b) {
        if (!a.trigger && !b.trigger) return;
        // There is no z test here, so 2D boxes at different depths still meet.
        if (related(a.object, b.object) || !a.box.overlaps_xy(b.box)) return;
        contacts_.add(ContactPair::of(a.id, b.id, true));
    });

    // Callbacks run only after every pair is known, so what they change shows in the next step.
    for (const ContactSet::Event& e : contacts_.finish_step()) deliver(e);
}

void Physics::deliver(const ContactSet::Event& event) {
    using Phase = ContactSet::Phase;
    const ContactPair& p = event.pair;
    if (p.flat) {
        Collider2D* a = resolve<Collider2D>(p.a);
        Collider2D* b = resolve<Collider2D>(p.b);
        // Each side is handed a reference to the other, so a pair with either one gone is dropped
        // whole.
        if (!a || !b) return;
        auto hook = event.phase == Phase::Enter  ? &Component::on_trigger_enter_2d
                    : event.phase == Phase::Stay ? &Component::on_trigger_stay_2d
                                                 : &Component::on_trigger_exit_2d;
        const char* name = event.phase == Phase::Enter  ? "on_trigger_enter_2d"
                           : event.phase == Phase::Stay ? "on_trigger_stay_2d"
                                                        : "on_trigger_exit_2d";
        tell(*a, *b, hook, name);
        tell(*b, *a, hook, name);
    } else {
        Collider* a = resolve<Collider>(p.a);
        Collider* b = resolve<Collider>(p.b);
        if (!a || !b) return;
        auto hook = event.phase == Phase::Enter  ? &Component::on_trigger_enter
                    : event.phase == Phase::Stay ? &Component::on_trigger_stay
                                                 : &Component::on_trigger_exit;
        const char* name = event.phase == Phase::Enter  ? "on_trigger_enter"
                           : event.phase == Phase::Stay ? "on_trigger_stay"
                                                        : "on_trigger_exit";
        tell(*a, *b, hook, name);
        tell(*b, *a, hook, name);
    }
}

void Physics::raycast_all(const Ray& ray, std::vector<RayHit>& out, float max_distance) const {
    out.clear();
    for (const auto& e : solid_.entries()) {
        Collider* c = resolve<Collider>(e.id);
        if (!c) continue;
        // Fresh boxes: things move between steps, and rays are asked for all through the frame.
        // The box is kept while its object stands still, so the cheap tests go first and the
        // walk up the parents to see whether it takes part comes only for a box the ray is in.
        const OrientedBox box = c->world_box();
        if (box.z_max < ray.origin.z) continue;
        const Aabb bounds = box.bounds();
        const Vec2 o = ray.origin.xy();
        if (o.x < bounds.min.x || o.x > bounds.max.x || o.y < bounds.min.y || o.y > bounds.max.y) continue;
        if (!box.contains(o) || !taking_part(*c)) continue;
        const float d = std::max(0.0f, box.z_min - ray.origin.z);
        if (d > max_distance) continue;
        out.push_back({c, e.id, c->game_object().id(), d, {ray.origin.x, ray.origin.y, ray.origin.z + d}});
    }
    std::sort(out.begin(), out.end(), [](const RayHit& l, const RayHit& r) {
        if (l.distance != r.distance) return l.distance < r.distance;
        return l.collider_id.index < r.collider_id.index;
    });
}

std::vector<RayHit> Physics::raycast_all(const Ray& ray, float max_distance) const {
    std::vector<RayHit> out;
    raycast_all(ray, out, max_distance);
    return out;
}

std::optional<RayHit> Physics::raycast(const Ray& ray, float max_distance) const {
    std::vector<RayHit> hits = raycast_all(ray, max_distance);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// Colliders that outlive the scene still resolve and stay enlisted.
void Physics::on_scene_unloaded() {
    // The scene's colliders ended their pairs as they were destroyed; drop anything left over.
    std::erase_if(solid_.entries(), [](const SweepAndPrune::Entry& e) { return resolve<Collider>(e.id) == nullptr; });
    std::erase_if(flat_.entries(), [](const SweepAndPrune::Entry& e) { return resolve<Collider2D>(e.id) == nullptr; });
}

}  // namespace eng
