#pragma once

#include <string>

namespace engine::net {

/// One request header. A header whose value is empty is not sent.
struct HttpHeader {
    std::string name;
    std::string value;
};

}  // namespace engine::net
