// Writes the game's icon into a hicolor icon theme folder, one PNG a size:
//   tumble-isles-icons OUTDIR NAME   ->   OUTDIR/NxN/apps/NAME.png
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/IconPainter.h"

int main(int argc, char** argv) {
    // argc counts the program name too, so 3 means both arguments were given. Wrong usage exits
    // with 2, a failed write with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: tumble-isles-icons OUTDIR NAME\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (const int size : app::IconPainter::kSizes) {
        const std::string sizeFolder = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = out / sizeFolder / "apps";
        // With an error code the call reports failure here instead of throwing, and the check
        // below handles it together with a failed write.
        std::error_code failed;
        std::filesystem::create_directories(folder, failed);
        const std::filesystem::path file = folder / (name + ".png");
        const engine::Image icon = app::IconPainter::Paint(size);
        // A failed folder skips the write. Rows are packed at four bytes a pixel, so a 64-pixel
        // icon has a 256-byte stride. The first failure ends the run, leaving sizes already
        // written in place.
        if (failed ||
            stbi_write_png(file.c_str(), icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4) == 0) {
            std::fprintf(stderr, "tumble-isles-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
