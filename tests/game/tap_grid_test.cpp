// A child taps everything. The same grid of 96 points is tapped in every scene of the build list,
// each point in a fresh start of the scene, and each tap must be seen and heard within 6 frames:
// a voice started that the same frames without the tap do not start, and something drawn that
// differs from those frames (a button pressed, a sparkle, a hop, a drag lifted, a scene left).
// The points that get no answer are listed with what the press went to; a tap on the ad banner
// is the ad's, and counts neither way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/pointer.hpp"
#include "support/scene_fixture.hpp"

namespace {

constexpr int kColumns = 12, kRows = 8;  // 96 points, the centres of a grid over the picture
constexpr int kFrames = 6;               // an answer comes within this many frames of the press
constexpr int kHeld = 3;                 // frames the finger stays down
constexpr double kEnough = 0.9;          // share of points that must be answered

struct Start {
    const char* scene;
    double seconds;  // the scene's start as a child meets it: intro and splash over
};

// What the picture holds, object by object: enough to tell any answer apart from no answer.
using Look = std::map<std::string, std::vector<float>>;

// Each frame after the press: the picture and the voices started so far.
struct Frames {
    std::vector<Look> looks;
    std::vector<std::uint64_t> voices;
};

class TapGridTest : public testing_support::SceneTest, public ::testing::WithParamInterface<Start> {
protected:
    Look look() {
        Look l;
        if (const eng::Camera* c = eng::Camera::main()) {
            const eng::Vec3 p = c->transform().position();
            l["(camera)"] = {p.x, p.y, c->orthographic_size};
        }
        l["(scene)"] = {static_cast<float>(std::hash<std::string>{}(scene()) % 100000)};
        world().for_each([&](const eng::GameObject& o) {
            if (!o.active_in_hierarchy()) return;
            std::vector<float> v;
            if (const auto* s = o.try_get<eng::Sprite>(); s && s->enabled())
                v = {s->color.r, s->color.g, s->color.b, s->color.a, static_cast<float>(s->sorting_order),
                     static_cast<float>(std::hash<std::string>{}(s->sprite.name) % 100000)};
            else if (const auto* p = o.try_get<eng::ParticleSystem>(); p && p->enabled())
                v = {static_cast<float>(p->particle_count())};
            else
                return;
            const eng::Vec3 at = o.transform().position(), scale = o.transform().lossy_scale();
            v.insert(v.end(), {at.x, at.y, o.transform().euler().z, scale.x, scale.y});
            l[o.path() + "#" + std::to_string(o.id().index)] = std::move(v);
        });
        return l;
    }

    // A fresh start of the scene, then kFrames frames, the finger down at `at` for the first
    // kHeld of them (or never, for the frames to compare with).
    Frames run(const Start& s, const eng::Vec3* at, std::string* went_to = nullptr) {
        TearDown();
        SetUp();
        engine().settings().set("Lock", 2);
        load_scene(s.scene);
        run_for_past_ads(s.seconds);
        close_ad();
        step();
        Frames f;
        if (at) testing_support::press_at(*at);
        for (int k = 1; k <= kFrames; ++k) {
            if (at && k == kHeld + 1) testing_support::release_at(*at);
            step();
            if (k == 1 && went_to) {
                const eng::GameObject* o = world().get(eng::input().pressed_object());
                *went_to = o ? o->path() : "nothing";
            }
            f.looks.push_back(look());
            f.voices.push_back(eng::audio().voices_started());
        }
        return f;
    }

    static bool differs(const Look& a, const Look& b) {
        if (a.size() != b.size()) return true;
        for (const auto& [key, v] : a) {
            const auto it = b.find(key);
            if (it == b.end() || it->second.size() != v.size()) return true;
            for (std::size_t i = 0; i < v.size(); ++i)
                if (std::abs(v[i] - it->second[i]) > 1e-4f) return true;
        }
        return false;
    }
};

TEST_P(TapGridTest, NearlyEveryTapIsSeenAndHeard) {
    const Start s = GetParam();
    const Frames quiet = run(s, nullptr);
    // The grid covers the picture as it stands at the start.
    const eng::Camera& camera = *eng::Camera::main();
    const eng::Vec3 c = camera.transform().position();
    const float w = 2 * camera.half_width(), h = 2 * camera.orthographic_size;

    int answered = 0, ads = 0;
    std::ostringstream unanswered;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            const eng::Vec3 at{c.x - w / 2 + w * (static_cast<float>(col) + 0.5f) / kColumns,
                               c.y + h / 2 - h * (static_cast<float>(row) + 0.5f) / kRows, 0};
            std::string went_to;
            const Frames tapped = run(s, &at, &went_to);
            bool seen = false, heard = false;
            for (int k = 0; k < kFrames; ++k) {
                seen = seen || differs(tapped.looks[k], quiet.looks[k]);
                heard = heard || tapped.voices[k] > quiet.voices[k];
            }
            if (seen && heard) {
                ++answered;
                continue;
            }
            // The ad banner lies over the top of the picture where a scene shows it: a tap there
            // is the ad's, never the game's (and the game must not sound over an ad).
            if (went_to.starts_with("Services/")) {
                ++ads;
                unanswered << "  (" << at.x << ", " << at.y << ") the ad's: " << went_to << "\n";
                continue;
            }
            unanswered << "  (" << at.x << ", " << at.y << ") " << (seen ? "" : "not seen ") << (heard ? "" : "not heard ")
                       << "- the press went to " << went_to << "\n";
        }
    const int games = kColumns * kRows - ads;
    std::cout << s.scene << ": " << answered << " of " << games << " taps on the game answered (" << ads
              << " on an ad)\n" << unanswered.str();
    EXPECT_GE(answered, static_cast<int>(std::ceil(kEnough * games))) << unanswered.str();
    EXPECT_LE(ads, kColumns) << "an ad covers at most the top row";
}

constexpr Start kStarts[] = {{"1Mainmenu", 5.0}, {"5Selection", 4.5}, {"Ground", 3.0},   {"Cleaning", 4.5},
                             {"Repairing", 4.5}, {"Decoration", 2.0}, {"Delivery", 1.0}, {"Loading", 0.5}};

INSTANTIATE_TEST_SUITE_P(BuildList, TapGridTest, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.scene); });

// The grid's table is the build list, whole: a scene added to the game is tapped too.
class TapGridListTest : public testing_support::SceneTest {};
TEST_F(TapGridListTest, CoversTheBuildList) {
    engine().scenes().read_build_list();
    std::vector<std::string> tapped;
    for (const Start& s : kStarts) tapped.emplace_back(s.scene);
    EXPECT_EQ(tapped, engine().scenes().build_list());
}

}  // namespace
