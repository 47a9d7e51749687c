#pragma once
#include <memory>
#include <string>

namespace eng {

class GameObject;
class World;
struct SceneData;

// Scene files: parsed and checked completely before anything is created, so a broken file
// (bad JSON, unknown component or field, wrong type, dangling reference) loads nothing and
// throws a SceneError naming the file, the object path and the field.
class SceneLoader {
public:
    static std::shared_ptr<const SceneData> parse(const std::string& text, const std::string& file);
    // Creates the objects, sets their fields, then wakes every component at once.
    static void instantiate(const SceneData& scene, World& world);
    // One more of the object at `path` as the file describes it (not as it is now), children and
    // all, named `name`, beside it (same parent). A reference into the copied subtree points at
    // the copy's own object; any other at the world's object of that path. Throws MissingError
    // when the file has no such path.
    static GameObject& instantiate_copy(const SceneData& scene, const std::string& path, const std::string& name, World& world);
};

}  // namespace eng
