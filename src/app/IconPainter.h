#pragma once

#include "engine/core/Image.h"

namespace app {

/// The game's icon, drawn in its own look: a floating green island with its brown rock under it, on the
/// sky of the arenas with their clouds, one round-headed character standing on it and a rival tumbling
/// off its edge. Painted at any size from the same shapes, so the installed icons (tools/icon) and the
/// window's are one picture.
class IconPainter {
public:
    /// The sizes installed in the hicolor icon theme.
    static constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
    /// The size the window hands the desktop.
    static constexpr int kWindowSize = 64;

    /// The icon as `size` x `size` RGBA pixels, transparent outside its rounded square.
    static engine::Image Paint(int size);
};

}  // namespace app
