// Scene files from outside: any bytes either build a scene or give a SceneError; nothing else
// may escape, crash or hang. A scene that builds also runs a couple of frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/errors.hpp"
#include "engine/scene/scene_loader.hpp"
#include "fuzz/fuzz_engine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto engine = fuzzing::make_engine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto scene = eng::SceneLoader::parse(text, "fuzz.json");
        eng::SceneLoader::instantiate(*scene, engine->world());
        for (int i = 0; i < 2 && engine->fatal_error().empty(); ++i) engine->frame(1.0 / 60.0);
    } catch (const eng::SceneError&) {
        // the expected answer to a broken file
    }
    return 0;
}
