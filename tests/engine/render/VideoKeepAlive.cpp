#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Keeps SDL's video subsystem and Mesa's software driver loaded from the first test to exit. Windows
// come and go per test and the driver is unloaded with each display; the few bytes Mesa keeps for
// good would then show up as leaks in an unnamed module that no suppression can name.
class VideoKeepAlive : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        initialised_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"}) {
            if (dlopen(path, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE) != nullptr)
                break;
        }
    }

private:
    bool initialised_ = false;
};

const auto* const kVideo = ::testing::AddGlobalTestEnvironment(new VideoKeepAlive);

}  // namespace

// Driver-internal allocations (Mesa, LLVM's JIT) are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\n";
}
