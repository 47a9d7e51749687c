/*
 * Turns scene JSON into live objects in two stages. Parsing checks the text and builds a SceneData
 * tree without touching a world, so a file it rejects leaves nothing half built. Instantiating
 * walks that tree, creates the objects and components, and only then writes their fields, because
 * a reference may name an object that comes later. Waking is deferred until those writes are done.
 * The same tree also serves to copy one object or to list the pictures a scene uses.
 */
#include "engine/scene/scene_loader.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "engine/base/errors.hpp"
#include "engine/base/json_nesting.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/field_json.hpp"
#include "engine/scene/scene_pictures.hpp"

namespace eng {

using nlohmann::json;

// One component as parsed. The values have passed check_field_value but are still JSON, and object
// references are still paths; "type" and "enabled" are not among the fields.
struct ComponentData {
    const ClassInfo* info = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, json>> fields;
};

// One object with repeats already expanded, so each copy is an ObjectData of its own. The path is
// the names from the root joined by slashes, and is what references use to find the object.
struct ObjectData {
    std::string name;
    std::string path;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{}, rotation{}, scale{1, 1, 1};
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
};

struct SceneData {
    std::string file;
    std::vector<ObjectData> roots;
};

namespace {

// Far beyond any real scene; a few nested repeats in a tiny file could otherwise ask for billions.
constexpr int kMaxObjects = 10000;

// Serves one file: the paths and the object count gather over the whole parse, which is what makes
// duplicates and the size limit hold across all branches.
class Parser {
public:
    explicit Parser(std::string file) : file_(std::move(file)) {}

    std::vector<ObjectData> parse_objects(const json& list, const std::string& parent_path) {
        if (!list.is_array()) fail(parent_path, "", "\"objects\" and \"children\" must be arrays");
        std::vector<ObjectData> out;
        for (const json& o : list) {
            if (!o.is_object()) fail(parent_path, "", "each object must be a JSON object");
            const int copies = repeat_count(o, parent_path);
            // An index of -1 means not repeated, so "repeat": 1 leaves the name without a number.
            for (int i = 0; i < copies; ++i) out.push_back(parse_object(o, parent_path, copies > 1 ? i : -1));
        }
        return out;
    }

    // Runs as a second pass, once parse_objects has recorded every path, so that an object may
    // refer to one further down the file.
    void check_references(const std::vector<ObjectData>& objects) {
        for (const ObjectData& o : objects) {
            for (const ComponentData& c : o.components)
                for (const auto& [field_info, value] : c.fields) {
                    // Clang will not let a lambda capture a structured binding; name the field first.
                    const FieldInfo* field = field_info;
                    // Only strings are looked up; a value of another type has no path to check and
                    // passes.
                    auto check = [&](const json& v) {
                        if (v.is_string() && !paths_.count(v.get<std::string>()))
                            fail(o.path, c.info->name + "." + field->name,
                                 "no object at path \"" + v.get<std::string>() + "\" in this scene");
                    };
                    if (field->kind == FieldKind::Object) check(value);
                    if (field->kind == FieldKind::ObjectList)
                        for (const json& v : value) check(v);
                }
            check_references(o.children);
        }
    }

    [[noreturn]] void fail(const std::string& object, const std::string& field, const std::string& what) const {
        throw SceneError(file_, object, field, what);
    }

private:
    // Only the z of the fallback is used: [2, 3] becomes (2, 3, 1) as a scale but (2, 3, 0) as a
    // position.
    static Vec3 vec(const json& v, Vec3 fallback_z) {
        return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : fallback_z.z};
    }

    Vec3 read_vec(const json& o, const char* key, Vec3 def, const std::string& path) {
        if (!o.contains(key)) return def;
        const json& v = o[key];
        bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
        if (ok)
            for (const json& e : v) ok = ok && e.is_number();
        if (!ok) fail(path, key, "expected [x, y] or [x, y, z], got " + v.dump());
        return vec(v, def);
    }

    int repeat_count(const json& o, const std::string& parent_path) {
        if (!o.contains("repeat")) return 1;
        const json& r = o["repeat"];
        // The type is tested first, because get<int> on a string would throw a JSON exception
        // instead of a SceneError naming the object.
        if (!r.is_number_integer() || r.get<int>() < 1 || r.get<int>() > 1000)
            fail(parent_path + "/" + (o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "?"),
                 "repeat", "expected an integer from 1 to 1000");
        return r.get<int>();
    }

    // The copy is the index within a repeat, or -1 for a single object. The name and path are
    // settled first because the later errors report the path.
    ObjectData parse_object(const json& o, const std::string& parent_path, int copy) {
        static const std::set<std::string> keys = {"name", "tag", "active", "position", "rotation", "scale",
                                                   "components", "children", "repeat", "step"};
        if (!o.contains("name") || !o["name"].is_string())
            fail(parent_path.empty() ? "(root)" : parent_path, "name", "every object needs a \"name\" string");
        ObjectData d;
        d.name = o["name"].get<std::string>();
        // Copies of a repeated object are numbered: "Tuft" becomes "Tuft0", "Tuft1", ...
        if (copy >= 0) {
            // With a marker the number goes in its place: copy 2 of "Tuft{i}_left" is
            // "Tuft2_left". Only the first marker is replaced.
            const auto at = d.name.find("{i}");
            d.name = at == std::string::npos ? d.name + std::to_string(copy)
                                             : d.name.replace(at, 3, std::to_string(copy));
        }
        d.path = parent_path.empty() ? d.name : parent_path + "/" + d.name;
        // Counted before the children are read, so nested repeats stop at object 10001 instead of
        // being expanded in full: 1000 copies of 1000 children would be over a million.
        if (++objects_ > kMaxObjects)
            fail(d.path, copy >= 0 ? "repeat" : "", "the scene would hold more than " + std::to_string(kMaxObjects) + " objects");
        for (const auto& [k, v] : o.items())
            if (!keys.count(k)) fail(d.path, k, "unknown key (known: name tag active position rotation scale components children repeat step)");
        // Copies are checked too: a repeated "Tuft" clashes with a sibling written out as "Tuft1".
        if (!paths_.insert(d.path).second) fail(d.path, "name", "two objects share this path; references would be ambiguous");
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) fail(d.path, "tag", "expected a string");
            d.tag = o["tag"].get<std::string>();
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) fail(d.path, "active", "expected true or false");
            d.active = o["active"].get<bool>();
        }
        d.position = read_vec(o, "position", {}, d.path);
        d.rotation = read_vec(o, "rotation", {}, d.path);
        d.scale = read_vec(o, "scale", {1, 1, 1}, d.path);
        // Copy 0 stays at the position itself. With position [1, 0] and step [2, 0], copy 3 lands
        // at x = 1 + 2 * 3 = 7.
        if (copy > 0) d.position = d.position + read_vec(o, "step", {}, d.path) * static_cast<float>(copy);
        if (o.contains("components")) {
            if (!o["components"].is_array()) fail(d.path, "components", "expected an array");
            for (const json& c : o["components"]) d.components.push_back(parse_component(c, d.path));
        }
        // Read again for each copy, so the children get paths of their own, such as "Row0/Seat"
        // and "Row1/Seat".
        if (o.contains("children")) d.children = parse_objects(o["children"], d.path);
        return d;
    }

    // Each key other than "type" and "enabled" must be a field of the class with a value of the
    // right kind, so mistakes show up here with their path and not while the world is being built.
    ComponentData parse_component(const json& c, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(path, "components", "each component needs a \"type\" string");
        const std::string type = c["type"].get<std::string>();
        ComponentData d;
        d.info = registry().find(type);
        if (!d.info) fail(path, type, "unknown component type \"" + type + "\"");
        if (!d.info->create) fail(path, type, "\"" + type + "\" cannot be placed in a scene (abstract)");
        for (const auto& [key, value] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) fail(path, type + ".enabled", "expected true or false");
                d.enabled = value.get<bool>();
                continue;
            }
            const FieldInfo* f = d.info->find_field(key);
            if (!f) fail(path, type + "." + key, "\"" + type + "\" has no field \"" + key + "\"");
            if (const std::string err = check_field_value(*f, value); !err.empty()) fail(path, type + "." + key, err);
            // The value is copied, as the document it comes from is gone once parse() returns.
            d.fields.emplace_back(f, value);
        }
        return d;
    }

    std::string file_;
    std::set<std::string> paths_;
    int objects_ = 0;
};

// A field write put off until all objects exist. It owns nothing: the value points into the
// ObjectData it was read from, which must outlive the list and must not be changed meanwhile.
struct Pending {
    Component* component;
    const FieldInfo* field;
    const json* value;
};

// Builds one object and then its subtree, parents before children. It records ids by path and
// queues the field writes for the caller, which must carry them out before waking the components.
void create(const ObjectData& d, GameObject* parent, World& world, std::unordered_map<std::string, ObjectId>& ids,
            std::vector<Pending>& fields) {
    GameObject& obj = world.create(d.name, parent);
    ids[d.path] = obj.id();
    obj.set_tag(d.tag);
    obj.transform().set_local_position(d.position);
    obj.transform().set_local_euler(d.rotation);
    obj.transform().set_local_scale(d.scale);
    for (const ComponentData& c : d.components) {
        std::unique_ptr<Component> comp = c.info->create();
        // Kept because the unique_ptr is moved away on attaching, while the queued writes still
        // need the component.
        Component* raw = comp.get();
        raw->set_enabled(c.enabled);
        attach_component(obj, std::move(comp), typeid(*raw));
        // The binding has to be a reference: the address of a copied value would dangle after this
        // loop.
        for (const auto& [field, value] : c.fields) fields.push_back({raw, field, &value});
    }
    for (const ObjectData& child : d.children) create(child, &obj, world, ids, fields);
    // Activation last, so hidden objects never see an on_enable during the build.
    obj.set_active(d.active);
}

}  // namespace

std::shared_ptr<const SceneData> SceneLoader::parse(const std::string& text, const std::string& file) {
    json doc;
    try {
        // Works on the raw text, so it has to come before json::parse builds the document.
        if (const auto problem = json_nesting_problem(text)) throw SceneError(file, "(file)", "", *problem);
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // Bad syntax and numbers beyond a double (1e309) alike.
        throw SceneError(file, "(file)", "", std::string("not valid JSON: ") + e.what());
    }
    Parser parser(file);
    if (!doc.is_object() || !doc.contains("objects"))
        parser.fail("(file)", "objects", "a scene file is an object with an \"objects\" array");
    for (const auto& [k, v] : doc.items())
        if (k != "objects" && k != "comment") parser.fail("(file)", k, "unknown key (known: objects comment)");
    auto scene = std::make_shared<SceneData>();
    scene->file = file;
    scene->roots = parser.parse_objects(doc["objects"], "");
    // Has to follow parse_objects, which fills the set of known paths.
    parser.check_references(scene->roots);
    return scene;
}

void SceneLoader::instantiate(const SceneData& scene, World& world) {
    std::unordered_map<std::string, ObjectId> ids;
    std::vector<Pending> fields;
    world.set_deferred_awake(true);
    // Whatever happens, components added later must wake as usual.
    struct Guard {
        World& w;
        ~Guard() { w.set_deferred_awake(false); }
    } guard{world};
    for (const ObjectData& root : scene.roots) create(root, nullptr, world, ids, fields);
    // A path that is not in this scene gives the null id. Only objects created by this call are
    // searched, not others already in the world.
    const PathResolver resolve = [&](const std::string& path) {
        auto it = ids.find(path);
        return it == ids.end() ? ObjectId{} : it->second;
    };
    for (const Pending& p : fields) write_field(p.field->address(*p.component), *p.field, *p.value, resolve);
    // Components wake with their fields and references in place. Deferral is still on here and
    // ends when the guard goes out of scope.
    world.awake_and_enable_pending();
}

namespace {

// Goes down only into objects whose path leads to the wanted one. The added slash keeps "Tree"
// from matching "Tree2/Leaf".
const ObjectData* find_data(const std::vector<ObjectData>& objects, const std::string& path) {
    for (const ObjectData& o : objects) {
        if (o.path == path) return &o;
        if (path.starts_with(o.path + "/"))
            if (const ObjectData* found = find_data(o.children, path)) return found;
    }
    return nullptr;
}

}  // namespace

// Builds a second instance of one object and its subtree under the parent that the original's path
// names in the live world. A path without a slash gives a copy with no parent.
GameObject& SceneLoader::instantiate_copy(const SceneData& scene, const std::string& path, const std::string& name,
                                          World& world) {
    const ObjectData* original = find_data(scene.roots, path);
    if (!original) throw MissingError(scene.file + " has no object at path \"" + path + "\" to copy");
    // Only the top name changes. The paths inside keep the original's spelling, so ids is filled
    // under the paths that the references use. The queued writes point into this copy, so it must
    // live until they are done.
    ObjectData copy = *original;
    copy.name = name;
    const auto slash = path.rfind('/');
    GameObject* parent = slash == std::string::npos ? nullptr : world.find_path(path.substr(0, slash));
    std::unordered_map<std::string, ObjectId> ids;  // by the original's paths
    std::vector<Pending> fields;
    world.set_deferred_awake(true);
    struct Guard {
        World& w;
        ~Guard() { w.set_deferred_awake(false); }
    } guard{world};
    create(copy, parent, world, ids, fields);
    const ObjectId root = ids.at(original->path);
    // The copy's own objects come first, then the world's. When "Row/Enemy" is copied, its
    // reference to "Row/Enemy/Gun" reaches the new gun, while one to "Row/Door" reaches the door
    // already in the world.
    const PathResolver resolve = [&](const std::string& p) {
        if (auto it = ids.find(p); it != ids.end()) return it->second;
        const GameObject* o = world.find_path(p);
        return o ? o->id() : ObjectId{};
    };
    for (const Pending& p : fields) write_field(p.field->address(*p.component), *p.field, *p.value, resolve);
    world.awake_and_enable_pending();
    return *world.get(root);
}

namespace {

// Scale is multiplied down the tree, and its sign dropped because mirroring does not change a
// size: a parent at -2 with a child at 0.5 gives 1. An inactive object hides everything below it.
void collect_pictures(const ObjectData& o, Vec2 scale, ScenePictures& out, bool hidden = false) {
    hidden = hidden || !o.active;
    scale = {scale.x * std::abs(o.scale.x), scale.y * std::abs(o.scale.y)};
    for (const ComponentData& c : o.components) {
        if (!c.info) continue;
        // The view size comes only from a main camera that is not hidden. If several set it, the
        // last one visited wins.
        if (c.info->is_a("Camera") && o.tag == "MainCamera") {
            for (const auto& [field, value] : c.fields)
                if (!hidden && field->name == "orthographicSize" && value.is_number()) out.camera_size = value.get<float>();
            continue;
        }
        // A disabled component on a visible object counts as hidden as well.
        std::vector<ScenePicture>& list = hidden || !c.enabled ? out.hidden : out.sprites;
        Vec2 draw_size{};
        // A pass of its own, as the size must be known before any picture of this component is
        // listed.
        for (const auto& [field, value] : c.fields)
            if ((field->name == "drawSize" || field->name == "size") && value.is_array() && value.size() == 2 && value[0].is_number() &&
                value[1].is_number())
                draw_size = {value[0].get<float>(), value[1].get<float>()};
        for (const auto& [field, value] : c.fields)
            if (value.is_string() && !value.get<std::string>().empty()) {
                if (field->kind == FieldKind::Sprite) list.push_back({value.get<std::string>(), "", scale, draw_size});
                if (field->kind == FieldKind::Material) list.push_back({"", value.get<std::string>(), scale, draw_size});
            }
    }
    for (const ObjectData& child : o.children) collect_pictures(child, scale, out, hidden);
}

}  // namespace

// Needs only the parsed data, so a scene's pictures can be known before any of its objects exist.
ScenePictures scene_pictures(const SceneData& scene) {
    ScenePictures out;
    for (const ObjectData& root : scene.roots) collect_pictures(root, {1, 1}, out);
    return out;
}

}  // namespace eng
