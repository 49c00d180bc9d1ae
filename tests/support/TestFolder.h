#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace test_support {

/// A fresh folder under the system temp folder, named after `prefix`, the process and a count, removed with
/// everything in it when the object goes.
class TestFolder {
public:
    explicit TestFolder(std::string_view prefix = "ti-test") {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               (std::string(prefix) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace test_support
