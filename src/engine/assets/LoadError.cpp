/*
 * Prints a load error by explicit length, since a string_view need not be null-terminated, and
 * flushes it.
 */
#include "engine/assets/LoadError.h"

namespace engine {

int ReportLoadError(std::string_view error, std::FILE* stream) {
    std::fprintf(stream, "error: %.*s\n", static_cast<int>(error.size()), error.data());
    std::fflush(stream);
    return kLoadErrorExitCode;
}

}  // namespace engine
