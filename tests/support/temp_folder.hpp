#pragma once
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

// A fresh folder made on first use and removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { clear(); }

    const std::string& path() {
        if (path_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "playground-test-XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
            path_ = pattern;
        }
        return path_;
    }
    void clear() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        path_.clear();
    }

private:
    std::string path_;
};

}  // namespace testing_support
