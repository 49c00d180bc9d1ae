/*
 * Encodes small images in memory, some whole, some cut short and some with a false size in the
 * header, and checks what ImageDecoder::Decode makes of them. The stb writers hand their output to
 * Append, which gathers it in a byte vector, while the two Claiming helpers produce headers whose
 * stated size the pixel data does not match. Two table-driven tests run these inputs against a 64
 * x 64 limit. One expects RGBA pictures, the other expects no picture and an error text containing
 * a given phrase.
 */
#include "engine/net/ImageDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The stb writers may deliver one image in several pieces, so each call appends to what is there.
// `context` is the address of the Bytes given to the stb call.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* first = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), first, first + size);
}

std::vector<std::uint8_t> Pixels(int width, int height, int channels) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
    // Values step by 37 and wrap at 256: 0, 37, 74, 111, 148, 185, 222, then 259 becomes 3. With
    // four channels the first pixel has alpha 111, so a decoder that forced alpha to 255 would be
    // noticed.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 37u);
    return pixels;
}

Bytes Png(int width, int height, int channels) {
    Bytes out;
    const auto pixels = Pixels(width, height, channels);
    stbi_write_png_to_func(Append, &out, width, height, channels, pixels.data(), width * channels);
    return out;
}

Bytes Jpeg(int width, int height) {
    Bytes out;
    const auto pixels = Pixels(width, height, 3);
    // JPEG loses detail even at quality 90, so the tests compare size and alpha for these pictures
    // but not colours.
    stbi_write_jpg_to_func(Append, &out, width, height, 3, pixels.data(), 90);
    return out;
}

Bytes Text(const std::string& text) {
    return {text.begin(), text.end()};
}

// Takes its argument by value, so the caller's bytes stay whole. The half that is kept still
// begins with the format's signature, so the input is recognised and has to fail later, while it
// is being decoded.
Bytes FirstHalf(Bytes bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::uint32_t Crc32(const Bytes& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is mixed in only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// A PNG whose header claims `width` x `height` and whose pixel data is a few bytes.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG chunk is length, type, data and CRC. The CRC covers the type and the data but not the
    // length, so `header` and `data` start with the type and the length goes straight into `out`.
    Bytes header = {'I', 'H', 'D', 'R'};
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    // The length leaves out the four type bytes: two sizes of 4 bytes plus five single bytes make
    // 13. In the same way the 12 bytes of `data` below count as 8.
    PutBigEndian(out, 13);
    out.insert(out.end(), header.begin(), header.end());
    PutBigEndian(out, Crc32(header));
    const Bytes data = {'I', 'D', 'A', 'T', 0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    PutBigEndian(out, 8);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(data));
    return out;
}

/// The base line of a JPEG frame header patched to claim another size.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
    Bytes bytes = Jpeg(8, 8);
    // The bound keeps bytes[i + 8], the last one patched, inside the vector.
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {
            // Two marker bytes, a two-byte length and one precision byte come first, so the sizes
            // start at i + 5, height before width. 60000 is 0xea60 and is stored as 0xea, 0x60.
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return bytes;
}

TEST(ImageDecoderTest, PngAndJpegDecodeIntoWholeRgbaPictures) {
    struct Case {
        const char* name;
        Bytes bytes;
        int width;
        int height;
        bool opaque;
    };
    const Case cases[] = {
        {"PNG with alpha", Png(5, 3, 4), 5, 3, false},
        {"PNG without alpha", Png(4, 4, 3), 4, 4, true},
        {"grey PNG", Png(7, 2, 1), 7, 2, true},
        {"JPEG", Jpeg(16, 8), 16, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto image = ImageDecoder::Decode(c.bytes, {64, 64}, &error);
        // Stops the whole test on failure, because the lines below dereference `image`.
        ASSERT_TRUE(image.has_value()) << error;
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        // The output has four bytes per pixel whatever the source had: the 7 x 2 grey PNG must
        // give 56 bytes.
        EXPECT_EQ(image->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
        if (c.opaque) {
            EXPECT_EQ(image->rgba[3], 255) << "pictures without alpha are opaque";
        }
    }
    // The pixels themselves come through: the first pixel of the PNG with alpha.
    const auto pixels = Pixels(5, 3, 4);
    const auto image = ImageDecoder::Decode(Png(5, 3, 4), {64, 64});
    ASSERT_TRUE(image.has_value());
    // PNG is lossless, so these four bytes must be exactly 0, 37, 74, 111.
    EXPECT_EQ(Bytes(image->rgba.begin(), image->rgba.begin() + 4), Bytes(pixels.begin(), pixels.begin() + 4));
}

TEST(ImageDecoderTest, EverythingElseIsRefusedWithAReason) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // The size cases differ in what must stop them. 65 x 2 is a complete picture one pixel over
    // the limit, and the 30000 and 60000 claims must be reported with the size from the header.
    // The 40 x 40 claim fits the limit, so it has to fail because the data holds only an 8 x 8
    // picture.
    const Case cases[] = {
        {"no data", {}, "not an image"},
        {"16-bit PNM header without pixels", Text("P6\n2048 2048\n65535\n"), "only PNG and JPEG"},
        {"GIF", Text("GIF89a\x01\x00\x01\x00\x00\x00\x00;"), "only PNG and JPEG"},
        {"BMP", Text("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"), "only PNG and JPEG"},
        {"a web page", Text("<html>not a picture</html>"), "only PNG and JPEG"},
        {"PNG signature only", Text("\x89PNG\r\n\x1a\n"), "PNG"},
        {"truncated PNG", FirstHalf(Png(32, 32, 4)), "PNG"},
        {"truncated JPEG", FirstHalf(Jpeg(32, 32)), "JPEG"},
        {"JPEG signature only", Bytes{0xff, 0xd8, 0xff}, "JPEG"},
        {"PNG claiming 30000 x 30000", PngClaiming(30000, 30000), "too large: 30000x30000"},
        {"PNG wider than the limit", Png(65, 2, 4), "too large: 65x2"},
        {"JPEG claiming 60000 x 60000", JpegClaiming(60000, 60000), "too large: 60000x60000"},
        {"JPEG claiming a size its data lacks", JpegClaiming(40, 40), "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ImageDecoder::Decode(c.bytes, {64, 64}, &error).has_value());
        EXPECT_THAT(error, ::testing::HasSubstr(c.reason));
    }
}

}  // namespace
}  // namespace engine::net
