#include "engine/net/JpegDecoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "engine/net/ImageDecoder.h"

namespace engine::net {

namespace {

constexpr int kRgbaChannels = 4;

/// libjpeg reports fatal errors by calling `error_exit`, which must not return: it jumps back to the
/// decode function. Only plain C state lives between the jump and its target.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

struct JpegProgress {
    jpeg_progress_mgr manager{};
    JpegErrors* errors = nullptr;
};

[[noreturn]] void ExitOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void CountWarnings(j_common_ptr info, int level) {
    // Level -1 is a warning (a premature end, corrupt data that libjpeg papers over); the rest is trace
    // output. Warnings are judged after the decode.
    if (level < 0)
        ++info->err->num_warnings;
}

void LimitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > JpegDecoder::kMaxScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof(errors->message), "more than %d scans", JpegDecoder::kMaxScans);
        std::longjmp(errors->jump, 1);
    }
}

enum class Stage { Header, Pixels, Done };

/// The part that libjpeg may jump out of. `image` is owned by the caller, so a jump leaks nothing.
bool RunDecode(jpeg_decompress_struct& info, JpegErrors& errors, std::span<const std::uint8_t> bytes,
               const ImageLimits& limits, Image& image, std::string& outError) {
    volatile Stage stage = Stage::Header;
    if (setjmp(errors.jump) != 0) {
        outError = std::string(stage == Stage::Header ? "not a readable JPEG: " : "JPEG decode failed: ") +
                   errors.message;
        return false;
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        outError = "not a readable JPEG: no picture in the stream";
        return false;
    }
    if (!ImageDecoder::FitsLimits(info.image_width, info.image_height, limits)) {
        outError =
            "image too large: " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height);
        return false;
    }
    stage = Stage::Pixels;
    info.out_color_space = JCS_EXT_RGBA;
    info.scale_num = 1;
    info.scale_denom = 1;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    const auto rowBytes = static_cast<std::size_t>(image.width) * kRgbaChannels;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(image.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.rgba.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    stage = Stage::Done;
    if (info.err->num_warnings > 0) {
        (*info.err->format_message)(reinterpret_cast<j_common_ptr>(&info), errors.message);
        outError = std::string("JPEG data damaged: ") + errors.message;
        return false;
    }
    return true;
}

}  // namespace

std::optional<Image> JpegDecoder::Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                         std::string& outError) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ExitOnError;
    errors.manager.emit_message = CountWarnings;
    JpegProgress progress;
    progress.manager.progress_monitor = LimitScans;
    progress.errors = &errors;
    jpeg_create_decompress(&info);
    info.progress = &progress.manager;

    Image image;
    const bool ok = RunDecode(info, errors, bytes, limits, image, outError);
    jpeg_destroy_decompress(&info);
    if (!ok)
        return std::nullopt;
    return image;
}

}  // namespace engine::net
