#pragma once

#include "engine/net/HttpResponse.h"

namespace engine::net {

/// A request that a routine waits on: `done` turns true in the `HttpClient::Poll` that ends it, and
/// `response` is then final. Shared, so dropping the client's side never leaves the waiter dangling.
struct HttpOperation {
    bool done = false;
    HttpResponse response;
};

}  // namespace engine::net
