// The flag designs: read as the game reads them, then every flag painted small.
#include "FuzzTarget.h"
#include "engine/core/Image.h"
#include "engine/text/FlagPainter.h"
#include "engine/text/FlagTableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::FlagTable table;
    std::string error;
    if (!engine::FlagTableReader::Read(fuzz::AsText(data, size), table, &error)) {
        // A refused text must come with a reason; silence counts as a failure.
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    engine::Image image;
    image.width = 12;
    image.height = 8;
    // Holds 12 * 8 * 4 = 384 bytes. Each flag is painted over the last one, from the same corner,
    // so one buffer serves the whole table.
    image.rgba.assign(static_cast<std::size_t>(image.width * image.height * 4), 0);
    for (const engine::FlagDesign& flag : table.all())
        engine::FlagPainter::Paint(flag, image, 0, 0, image.width, image.height);
    return 0;
}
