/*
 * Writes real files to a temporary folder to check reading and existence, then asks the scene
 * manager about names with NUL bytes in them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/scene_level_fixture.hpp"

using testing_support::SceneLevelTest;

namespace {

class FilesTest : public SceneLevelTest {};

TEST_F(FilesTest, AFileReadsWholeAndAFolderOrNothingReadsAsNothing) {
    const std::string file = temp_dir() + "/bytes.bin";
    // The explicit length keeps the bytes after the NUL; without it the string would end at "a".
    const std::string bytes("a\0b\xff\n", 5);
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(eng::read_file(file), bytes);
    EXPECT_FALSE(eng::read_file(temp_dir()));
    EXPECT_FALSE(eng::read_file(temp_dir() + "/"));
    EXPECT_FALSE(eng::read_file(temp_dir() + "/none.json"));
    EXPECT_FALSE(eng::file_exists(temp_dir()));
    EXPECT_TRUE(eng::file_exists(file));
}

TEST_F(FilesTest, SceneNamesAreCheckedWholeSoANulNeverReachesTheFileSystem) {
    // Cut at its NUL, "Ground\0" would become the existing "Ground", so a check that stops there
    // would wrongly accept it.
    const std::string names[] = {std::string("\0", 1), std::string("\0Ground", 7), std::string("Ground\0", 7),
                                 std::string("Gro\0und", 7), std::string("Ground\0/../x", 12)};
    ASSERT_TRUE(scenes().exists("Ground"));
    for (const std::string& name : names) EXPECT_FALSE(scenes().exists(name)) << name.size();
}

}  // namespace
