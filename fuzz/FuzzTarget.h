#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Every target defines the libFuzzer entry point; with GCC the replay driver calls it for each file of
// the committed corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
