#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/BuildVersion.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    // A write past a file-size limit fails as a write (the saved progress says so and play goes on)
    // instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseAppOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tumble-isles: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    const app::AppOptions& options = *parsed.options;
    if (options.showHelp) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("tumble-isles %s\n", app::BuildVersion());
        return 0;
    }
    return app::GameApp(options).Run();
}
