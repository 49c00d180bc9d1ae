/*
 * Draws pictures in memory and returns them as encoded PNG bytes in a std::string: one flat colour
 * through stb_image_write, and a 16-bit interlaced checkerboard through libpng. Both functions
 * fill a raw pixel buffer first, then let the library pass its output to a callback that appends
 * to the string. The bytes include zeros, so the result's length has to come from size().
 */
#pragma once

#include <png.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::net::testing {

/// A PNG of `width` x `height` pixels, every one of them the colour `r`, `g`, `b` with opacity `a`.
inline std::string SolidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                            std::uint8_t a = 255) {
    // Each factor is widened before multiplying, so the product is not worked out in int, where
    // large sizes would overflow.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

/// A `width` x `height` interlaced 16-bit RGBA PNG (the slowest kind to decode): 8-pixel squares, red
/// where the square's column and row add up to an even number, opaque blue elsewhere.
inline std::string InterlacedCheckerPng16(int width, int height) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp writer, png_bytep data, png_size_t size) {
            static_cast<std::string*>(png_get_io_ptr(writer))
                ->append(reinterpret_cast<const char*>(data), size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Four channels of two bytes each make 8 bytes per pixel.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 8;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
    // libpng takes one pointer per row. They point into `pixels`, which must therefore not be
    // resized before the image is written.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.data() + rowBytes * static_cast<std::size_t>(y);
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < width; ++x) {
            // Integer division gives the square: pixel (9, 3) is in column 1, row 0, an odd sum
            // and so blue, while (9, 8) is in column 1, row 1 and so red.
            const bool red = (x / 8 + y / 8) % 2 == 0;
            std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 8;
            // Within a pixel, bytes 0-1 are red, 2-3 green, 4-5 blue and 6-7 alpha. Both bytes of
            // a sample are equal, 0x0000 or 0xffff, so byte order plays no part.
            std::fill(pixel, pixel + 8, std::uint8_t{0});
            std::fill(pixel + (red ? 0 : 4), pixel + (red ? 2 : 6), std::uint8_t{0xff});
            std::fill(pixel + 6, pixel + 8, std::uint8_t{0xff});
        }
    }
    // Interlacing goes over the picture in several passes, so all rows are handed over at once and
    // libpng runs the passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace engine::net::testing
