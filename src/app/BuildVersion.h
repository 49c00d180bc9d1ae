#pragma once

namespace app {

/// This build's version with what git said of the source at build time: "0.1.0 (git 890ac40-dirty)";
/// the release number alone when built outside a checkout. Written by cmake/BuildVersion.cmake.
const char* BuildVersion();

}  // namespace app
