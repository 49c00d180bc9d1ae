/*
 * Gives each request outcome a fixed name as text.
 */
#include "engine/net/HttpResult.h"

namespace engine::net {

// The names are string literals, so the returned view stays valid for the whole program.
std::string_view HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::Success:
            return "Success";
        case HttpResult::HttpError:
            return "HttpError";
        case HttpResult::NetworkError:
            return "NetworkError";
        case HttpResult::TimedOut:
            return "TimedOut";
        case HttpResult::BodyTooLarge:
            return "BodyTooLarge";
        case HttpResult::Refused:
            return "Refused";
        case HttpResult::Cancelled:
            return "Cancelled";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

}  // namespace engine::net
