/*
 * Records drawing calls into pairs of DrawList objects and checks when same_as() calls them equal.
 * One lambda records a reference picture, and each case sets it against a variant that differs in
 * a single respect. Nothing is drawn, so no SDL window or renderer is needed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/draw_list.hpp"
#include "engine/render/texture_cache.hpp"

namespace {

// Two pictures' calls are the same only when every call, argument and texture upload is.
TEST(DrawList, ListsAreTheSameOnlyForTheSameCallsOnTheSameUploads) {
    // The addresses are made up and must only be stored and compared, never passed to SDL. The
    // last field is the upload number: it alone tells this texture from grass_again, and 0 marks
    // one without a number.
    const eng::Texture grass{reinterpret_cast<SDL_Texture*>(0x1000), 64, 64, {}, 7};
    const eng::Texture grass_again{reinterpret_cast<SDL_Texture*>(0x1000), 64, 64, {}, 8};  // a new upload at the old address
    const eng::Texture unnumbered{reinterpret_cast<SDL_Texture*>(0x2000), 64, 64, {}, 0};
    const SDL_Rect src{0, 0, 64, 64};
    const SDL_FRect dst{10, 20, 64, 64};
    const SDL_Vertex tri[3] = {{{0, 0}, {255, 0, 0, 255}, {0, 0}}, {{9, 0}, {255, 0, 0, 255}, {1, 0}}, {{0, 9}, {255, 0, 0, 255}, {0, 1}}};
    const int idx[3] = {0, 1, 2};
    using Build = std::function<void(eng::DrawList&)>;
    const Build picture = [&](eng::DrawList& l) {
        l.colour({0, 0, 255, 255});
        l.clear_all();
        l.texture_mods(grass, {255, 255, 255, 255});
        l.copy(grass, src, dst);
        l.geometry(nullptr, tri, 3, idx, 3);
    };
    struct Case {
        const char* what;
        Build first, second;
        bool same;
    };
    // Each variant repeats the picture in full with one change, so a mismatch can only come from
    // that change. The last case records identical calls but still expects false, since without an
    // upload number equal addresses prove nothing.
    const Case cases[] = {
        {"the same calls", picture, picture, true},
        {"a copy moved by a pixel", picture,
         [&](eng::DrawList& l) {
             l.colour({0, 0, 255, 255});
             l.clear_all();
             l.texture_mods(grass, {255, 255, 255, 255});
             l.copy(grass, src, SDL_FRect{11, 20, 64, 64});
             l.geometry(nullptr, tri, 3, idx, 3);
         },
         false},
        {"another tint", picture,
         [&](eng::DrawList& l) {
             l.colour({0, 0, 255, 255});
             l.clear_all();
             l.texture_mods(grass, {255, 0, 255, 255});
             l.copy(grass, src, dst);
             l.geometry(nullptr, tri, 3, idx, 3);
         },
         false},
        {"the texture uploaded again", picture,
         [&](eng::DrawList& l) {
             l.colour({0, 0, 255, 255});
             l.clear_all();
             l.texture_mods(grass_again, {255, 255, 255, 255});
             l.copy(grass_again, src, dst);
             l.geometry(nullptr, tri, 3, idx, 3);
         },
         false},
        {"one call fewer", picture,
         [&](eng::DrawList& l) {
             l.colour({0, 0, 255, 255});
             l.clear_all();
             l.texture_mods(grass, {255, 255, 255, 255});
             l.copy(grass, src, dst);
         },
         false},
        {"a texture nobody numbered",
         [&](eng::DrawList& l) { l.copy(unnumbered, src, dst); },
         [&](eng::DrawList& l) { l.copy(unnumbered, src, dst); }, false},
    };
    for (const Case& c : cases) {
        eng::DrawList a, b;
        c.first(a);
        c.second(b);
        EXPECT_EQ(a.same_as(b), c.same) << c.what;
        // The reverse order matters for the list with one call fewer: a comparison that stopped at
        // the end of the shorter list would wrongly accept it.
        EXPECT_EQ(b.same_as(a), c.same) << c.what;
    }
    // Cleared, a list is fit for the next picture, whatever the one before held.
    eng::DrawList reused, fresh;
    // An unnumbered texture makes a list unequal even to its twin, so any trace of it left after
    // clear() would fail the final comparison.
    reused.copy(unnumbered, src, dst);
    reused.clear();
    picture(reused);
    picture(fresh);
    EXPECT_TRUE(reused.same_as(fresh));
}

}  // namespace
