#pragma once

#include <memory>

#include "app/AppOptions.h"
#include "engine/core/World.h"

namespace app {

/// Puts the runtime and the game together for one run, in a window or headless.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    /// The process exit code.
    int Run();

private:
    int RunHeadless();
    bool ShouldStop(int frame) const;

    AppOptions options_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace app
