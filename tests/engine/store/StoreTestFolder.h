#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine::testing {

/// A fresh folder under the system temp folder, removed with everything in it when the object goes.
class StoreTestFolder {
public:
    StoreTestFolder() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("ti-store-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~StoreTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    StoreTestFolder(const StoreTestFolder&) = delete;
    StoreTestFolder& operator=(const StoreTestFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace engine::testing
