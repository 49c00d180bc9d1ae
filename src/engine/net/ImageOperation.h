#pragma once

#include "engine/net/ImageResponse.h"

namespace engine::net {

/// An image download that a routine waits on (see `HttpOperation`).
struct ImageOperation {
    bool done = false;
    ImageResponse response;
};

}  // namespace engine::net
