#pragma once
#include <memory>
#include <string>

namespace eng {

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
};

}  // namespace eng
