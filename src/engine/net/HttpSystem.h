#pragma once

#include "engine/core/System.h"
#include "engine/net/HttpClient.h"

namespace engine::net {

/// Owns the world's `HttpClient` and polls it once per frame, before the components' updates, so a
/// routine waiting on a request sees it done in the frame its answer was collected. Reach it with
/// `world.FindSystem<net::HttpSystem>()->client()` (null in a world without networking).
class HttpSystem : public System {
public:
    HttpClient& client() { return client_; }
    void OnBeforeUpdate(World& world) override;

private:
    HttpClient client_;
};

}  // namespace engine::net
