#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.hpp"
#include "support/temp_folder.hpp"

namespace testing_support {

// A test of files and no engine: an empty log and a fresh folder of its own.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override { eng::log().clear(); }
    std::string temp_dir() { return temp_.path(); }  // a fresh folder for this test

private:
    TempFolder temp_;
};

}  // namespace testing_support
