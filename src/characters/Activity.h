#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace characters {

/// What a character is doing; one state class of the character's physics per value.
enum class Activity : std::int32_t {
    Idle = 0,
    Move = 1,
    Pushed = 2,
    StandUp = 3,
    Kick = 4,
    BottomKick = 5,
    Celebrate = 6,
    Fall = 7,
};

/// Member names by value, as scene files and logs write them.
inline constexpr std::array<std::string_view, 8> kActivityNames = {
    "Idle", "Move", "Pushed", "StandUp", "Kick", "BottomKick", "Celebrate", "Fall",
};

/// The member's name ("Unknown" outside the enumeration).
constexpr std::string_view ActivityName(Activity activity) {
    const auto index = static_cast<std::int32_t>(activity);
    return index >= 0 && index < static_cast<std::int32_t>(kActivityNames.size())
               ? kActivityNames[static_cast<std::size_t>(index)]
               : std::string_view("Unknown");
}

}  // namespace characters
