#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/subsystem.hpp"

namespace eng {

class EngineCore;
class GameObject;
struct SceneData;

// The build list and scene loads. A load asked for during a frame happens at its end: every
// object but the kept ones goes, then the new scene is built.
class SceneManager : public Subsystem {
public:
    explicit SceneManager(EngineCore& engine) : engine_(engine) {}

    // Reads "<assets>/scenes/scenes.json": {"boot": "...", "build": ["...", ...]}. Throws SceneError.
    void read_build_list();
    const std::vector<std::string>& build_list() const { return build_; }
    const std::string& boot_scene() const { return boot_; }
    int build_index_of(const std::string& name) const;  // -1 when not in the build list

    bool exists(const std::string& name) const;
    // Whether the file reads and builds with this program's components: empty when it does, else
    // why not (a trial scene whose components a build leaves out, a broken file).
    std::string why_not_loadable(const std::string& name);
    void load(const std::string& name);  // deferred; an unknown name is logged and ignored
    void load(int build_index);
    bool load_pending() const { return pending_.has_value(); }
    // Asked at the end of each frame with the scene a load waits for; while it says no, the
    // scene on screen goes on, for at most kMaxLoadWaitFrames. The window makes the next scene's
    // pictures meanwhile, so its first frame waits for none. Unset, a load happens at once.
    std::function<bool(const SceneData&)> ready_to_load;
    static constexpr int kMaxLoadWaitFrames = 15;
    void apply_pending();  // end of frame; a broken file sets the engine's fatal error
    void run_phase(const Time&) override { apply_pending(); }

    // Loads at once (start-up, tests). Throws SceneError; on error nothing of the new scene exists.
    void load_now(const std::string& name);

    // One more of an object of the current scene as its file describes it (SceneLoader::
    // instantiate_copy): a card, a piece, made at run time like the scene's own. Throws
    // MissingError when the scene did not come from a file or the file has no such object.
    GameObject& copy_object(const std::string& path, const std::string& name);

    const std::string& current() const { return current_; }
    int current_index() const { return build_index_of(current_); }
    std::string scene_file(const std::string& name) const;

private:
    std::shared_ptr<const SceneData> read(const std::string& name);
    std::string why_missing(const std::string& name) const;  // for a name that exists() refuses
    EngineCore& engine_;
    std::vector<std::string> build_;
    std::string boot_;
    std::string current_;
    std::optional<std::string> pending_;
    int waited_ = 0;  // frames the pending load has waited
    std::map<std::string, std::shared_ptr<const SceneData>> cache_;  // parsed files, reused on reload
};

SceneManager& scenes();  // the running engine's

}  // namespace eng
