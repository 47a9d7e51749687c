#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object_ref.hpp"

namespace testing_support {

// Records its lifecycle and by-name calls into one shared journal, so tests can check order.
class Probe : public eng::Component {
public:
    static std::vector<std::string>& journal();
    static void register_class();  // once per test binary
    // A probe added in code; it is awake and enabled before it has its label.
    static Probe& add_to(eng::GameObject& o, std::string label) {
        Probe& p = o.add<Probe>();
        p.label = std::move(label);
        return p;
    }

    std::string label = "probe";
    int number = 0;
    float speed = 1.0f;
    bool flag = false;
    eng::ObjectRef target;
    std::vector<eng::ObjectRef> items;
    std::string find_on_update;  // a name to look up every frame (missing: the update ends there)

    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override;
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

    void Ping() { note("Ping"); }
    void Take(int n) { note("Take(" + std::to_string(n) + ")"); }
    eng::Routine Slow();
    eng::Routine LookFor(std::string name);

    int updates = 0;
    void note(const std::string& what) { journal().push_back(label + "." + what); }
};

}  // namespace testing_support
