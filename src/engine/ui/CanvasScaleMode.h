#pragma once

namespace engine {

enum class CanvasScaleMode {
    ConstantPixelSize,    ///< a fixed scale factor
    ScaleWithScreenSize,  ///< scale so a reference resolution fits, blending width and height
};

}  // namespace engine
