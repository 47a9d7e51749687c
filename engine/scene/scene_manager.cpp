/*
 * Turns a scene name into a built world in two stages: load() only records a pending name, and
 * apply_pending(), run as the subsystem's phase, consults ready_to_load if one is set and then
 * calls load_now(). Scene files go through read(), which checks the name, parses and caches, so a
 * trial, a wait, a reload and copy_object() share one parsed scene. Loading by index needs
 * read_build_list() first, since with an empty list no index is in range.
 */
#include "engine/scene/scene_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/base/errors.hpp"
#include "engine/base/files.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/base/json_nesting.hpp"
#include "engine/base/log.hpp"
#include "engine/base/memory.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/scene_loader.hpp"

namespace eng {

std::string SceneManager::scene_file(const std::string& name) const {
    return engine_.config().assets_dir + "/scenes/" + name + ".json";
}

void SceneManager::read_build_list() {
    const std::string file = engine_.config().assets_dir + "/scenes/scenes.json";
    const auto text = read_file(file);
    if (!text) throw SceneError(file, "(file)", "", "cannot read the build list");
    try {
        if (const auto problem = json_nesting_problem(*text)) throw std::runtime_error(*problem);
        const auto doc = nlohmann::json::parse(*text);
        build_ = doc.at("build").get<std::vector<std::string>>();
        boot_ = doc.at("boot").get<std::string>();
    } catch (const std::exception& e) {
        throw SceneError(file, "(file)", "build", e.what());
    }
}

int SceneManager::build_index_of(const std::string& name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return static_cast<int>(i);
    return -1;
}

namespace {
// Names come from scene data and the driver; keep them to plain file names, checked whole: a NUL
// would cut the path short and open the scenes folder itself.
bool plain_name(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    // The cast matters where char is signed: the UTF-8 byte 0xC3 would read as -61 and be refused
    // as a control character, while as unsigned it is 195 and passes.
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}
}  // namespace

bool SceneManager::exists(const std::string& name) const { return plain_name(name) && file_exists(scene_file(name)); }

std::string SceneManager::why_missing(const std::string& name) const {
    if (!plain_name(name)) return "a scene name is a plain file name";
    if (build_index_of(name) >= 0) return "it is in the build list but its file " + scene_file(name) + " is missing";
    return "it is not in the build list and has no file " + scene_file(name);
}

std::string SceneManager::why_not_loadable(const std::string& name) {
    try {
        read(name);
        return {};
    } catch (const SceneError& e) {
        return e.what();
    }
}

void SceneManager::load(const std::string& name) {
    if (!exists(name)) {
        error_log("scene \"" + name + "\" cannot be loaded: " + why_missing(name));
        return;
    }
    // A later call before the load happens replaces the name, so the last one wins; waited_ is not
    // reset, so the frame limit covers the whole wait.
    pending_ = name;
}

void SceneManager::load(int build_index) {
    if (build_index < 0 || build_index >= static_cast<int>(build_.size())) {
        error_log("scene build index " + std::to_string(build_index) + " is out of range (0 to " +
                  std::to_string(static_cast<int>(build_.size()) - 1) + ")");
        return;
    }
    load(build_[static_cast<std::size_t>(build_index)]);
}

std::shared_ptr<const SceneData> SceneManager::read(const std::string& name) {
    // A hit skips the disk altogether, so an edited file is not seen once its scene has been
    // parsed. Only a successful parse is stored; a broken file is read again at each try.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    if (!exists(name)) {
        const bool listed = plain_name(name) && build_index_of(name) >= 0;
        throw SceneError(scene_file(name), "(file)", "",
                         "scene \"" + name + "\" cannot be loaded: " +
                             (listed ? "it is in the build list but its file is missing" : why_missing(name)));
    }
    const std::string file = scene_file(name);
    const auto text = read_file(file);
    if (!text) throw SceneError(file, "(file)", "", "cannot read the file");
    auto data = SceneLoader::parse(*text, file);
    cache_[name] = data;
    return data;
}

GameObject& SceneManager::copy_object(const std::string& path, const std::string& name) {
    // load_now() sets current_ only after read() has cached that name, so a loaded scene is found
    // here without touching the file.
    const auto it = cache_.find(current_);
    if (current_.empty() || it == cache_.end()) throw MissingError("the current scene has no file to copy \"" + path + "\" from");
    return SceneLoader::instantiate_copy(*it->second, path, name, engine_.world());
}

void SceneManager::load_now(const std::string& name) {
    FrameTrace::note("scene " + name);
    FrameTrace::mark_opening(name);
    auto data = [&] {
        TracePhase p("read");
        return read(name);  // throws before the old scene is touched
    }();
    {
        TracePhase p("unload");
        engine_.unload_scene();
    }
    // Set between unload and build, so components that wake during instantiate() already get the
    // new name from current().
    current_ = name;
    TracePhase p("build");
    SceneLoader::instantiate(*data, engine_.world());
    release_free_memory();  // the left scene's objects are gone; the heap need not keep their pages
    debug_log("scene \"" + name + "\" loaded");
}

void SceneManager::apply_pending() {
    if (!pending_) return;
    const std::string name = *pending_;
    // With the limit at 15, waited_ runs from 0 to 14 while the callback is asked; after 15
    // refusals the next call loads without asking. A scene that fails to read leaves data null and
    // does not wait.
    if (ready_to_load && waited_ < kMaxLoadWaitFrames) {
        std::shared_ptr<const SceneData> data;
        try {
            data = read(name);
        } catch (const std::exception&) {
            // load_now reports it below
        }
        if (data && !ready_to_load(*data)) {
            ++waited_;
            return;
        }
    }
    waited_ = 0;
    // Cleared before the load, which is why the name was copied: a load() made by a waking
    // component stays pending for the next call, and a scene that fails is not tried again every
    // frame.
    pending_.reset();
    try {
        load_now(name);
    } catch (const std::exception& e) {
        engine_.fail(e.what());
    }
}

SceneManager& scenes() { return engine().subsystem<SceneManager>(); }

}  // namespace eng
