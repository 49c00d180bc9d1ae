/*
 * Checks and converts JSON values, and throws ParseError at the first one that does not fit.
 * Reader keeps one path string: At, AtKey and AtIndex extend it around a callback, and Fail puts
 * the source and the path in front of the message. Nested reads therefore belong inside these
 * callbacks, or an error names the wrong place. ParseJson comes first and reports broken syntax
 * through the same exception.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"

// The JSON walking that the clip and controller readers of `AnimationLoader` share; internal to this folder.
namespace engine::anim_json {

using Json = nlohmann::json;

/// Thrown inside the parser only; turned into the result's error at the top.
struct ParseError {
    std::string message;
};

/// Walks a JSON document, keeping the path of the value being read for error messages.
class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    // For source a.clip.json and path bones.arm the text begins with a.clip.json: bones.arm: and
    // the message follows. At the root the path part is left out.
    [[noreturn]] void Fail(const std::string& message) const {
        std::string where = std::string(source_) + ": ";
        if (!path_.empty()) {
            where += path_ + ": ";
        }
        throw ParseError{where + message};
    }

    /// Runs `body` with `key` (".key" or "[i]") appended to the path.
    template <class Body>
    void At(const std::string& step, Body&& body) {
        const std::size_t size = path_.size();
        // The leading dot is dropped at the root: .bones, .arm and [2] add up to bones.arm[2].
        path_ += path_.empty() && step.front() == '.' ? step.substr(1) : step;
        body();
        // Cutting back to the old size restores the caller's path. A throwing body skips this, so
        // a reader is not for reuse after a ParseError.
        path_.resize(size);
    }
    template <class Body>
    void AtKey(const std::string& key, Body&& body) {
        At("." + key, std::forward<Body>(body));
    }
    template <class Body>
    void AtIndex(std::size_t index, Body&& body) {
        At("[" + std::to_string(index) + "]", std::forward<Body>(body));
    }

    void ExpectObject(const Json& value, std::initializer_list<std::string_view> allowed) {
        if (!value.is_object()) {
            Fail("expected an object");
        }
        for (const auto& [key, member] : value.items()) {
            bool known = false;
            for (std::string_view name : allowed) {
                known = known || key == name;
            }
            if (!known) {
                // Entered as a key so that the error path names the unknown member itself.
                AtKey(key, [&] { Fail("unknown key"); });
            }
        }
    }
    const Json& ExpectArray(const Json& value) {
        if (!value.is_array()) {
            Fail("expected an array");
        }
        return value;
    }
    float Number(const Json& value) {
        if (!value.is_number()) {
            Fail("expected a number");
        }
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            Fail("expected a finite number");
        }
        return static_cast<float>(number);
    }
    float NotNegative(const Json& value) {
        const float number = Number(value);
        if (number < 0.0f) {
            Fail("must not be negative");
        }
        return number;
    }
    bool Bool(const Json& value) {
        if (!value.is_boolean()) {
            Fail("expected true or false");
        }
        return value.get<bool>();
    }
    std::string Text(const Json& value) {
        if (!value.is_string()) {
            Fail("expected a text");
        }
        return value.get<std::string>();
    }
    Vec3 Vector(const Json& value) {
        // The size is checked first, which keeps the indexing below in range.
        if (!value.is_array() || value.size() != 3) {
            Fail("expected [x, y, z]");
        }
        Vec3 v{};
        for (std::size_t i = 0; i < 3; ++i) {
            AtIndex(i, [&] { v[static_cast<int>(i)] = Number(value[i]); });
        }
        return v;
    }

    /// Reads `object[key]` with `read` when present.
    template <class Read>
    void Optional(const Json& object, const char* key, Read&& read) {
        const auto it = object.find(key);
        // A key whose value is null counts as present and is handed to read.
        if (it != object.end()) {
            AtKey(key, [&] { read(*it); });
        }
    }
    template <class Read>
    void Required(const Json& object, const char* key, Read&& read) {
        const auto it = object.find(key);
        if (it == object.end()) {
            // Raised before AtKey, so the path names the object that lacks the key.
            Fail(std::string("missing \"") + key + "\"");
        }
        AtKey(key, [&] { read(*it); });
    }

private:
    // A view: the text behind it must outlive the reader.
    std::string_view source_;
    std::string path_;
};

inline Json ParseJson(std::string_view text, std::string_view source) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        throw ParseError{std::string(source) + ": malformed JSON: " + error.what()};
    }
}

}  // namespace engine::anim_json
