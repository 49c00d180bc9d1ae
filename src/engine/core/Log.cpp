/*
 * Filters lines by the enabled state and hands them to a replaceable sink, which starts out as
 * stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "info: ";
    }
}
}  // namespace

Log::Log()
    : sink_([](LogLevel level, std::string_view line) {
          // The explicit length is needed because a string_view need not end in a null character.
          std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
      }) {}

void Log::Write(LogLevel level, std::string_view line) const {
    if (enabled())
        Always(level, line);
}

void Log::Always(LogLevel level, std::string_view line) const {
    if (sink_)
        sink_(level, line);
}

}  // namespace engine
