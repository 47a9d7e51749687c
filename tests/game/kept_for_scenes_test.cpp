// Classes, fields and methods that no code of ours uses, kept because scenes may name them: a
// scene naming one must still load, so they stay registered.
#include <gtest/gtest.h>

#include "engine/core/registry.hpp"
#include "support/engine_fixture.hpp"

namespace {

struct Kept {
    const char* type;
    const char* member;  // a field or a by-name method; empty for the class alone
};

class KeptForScenesTest : public testing_support::EngineTest, public ::testing::WithParamInterface<Kept> {};

TEST_P(KeptForScenesTest, StaysRegistered) {
    const eng::ClassInfo* info = eng::registry().find(GetParam().type);
    ASSERT_NE(info, nullptr) << GetParam().type;
    const std::string member = GetParam().member;
    if (!member.empty())
        EXPECT_TRUE(info->find_field(member) || info->find_method(member)) << GetParam().type << "." << member;
}

INSTANTIATE_TEST_SUITE_P(Members, KeptForScenesTest,
                         ::testing::Values(Kept{"AppConstants", ""}, Kept{"TimeHandler", "f_Seconds"},
                                           Kept{"mainmenu", "OnRateUs"}, Kept{"DecorObj", "OnRateUs"},
                                           Kept{"GroundDrag", "cPos"}, Kept{"GroundDrag", "Diff"},
                                           Kept{"DragRotation", "flag1"}, Kept{"DragRotation", "oldEulerAngles"}));

}  // namespace
