#pragma once

#include <map>
#include <string>

namespace engine::platform {

/// Text parameters of an analytics event, by name (sorted, so a record always reads the same).
using EventParameters = std::map<std::string, std::string, std::less<>>;

}  // namespace engine::platform
