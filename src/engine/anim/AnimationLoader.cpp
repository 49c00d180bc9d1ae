/*
 * Turns the JSON text of a clip into an AnimationClip. ParseClip parses the text, then ReadClip
 * fills the clip through a Reader, with ReadBones and ReadKeys for the nested channels. A misfit
 * at any depth throws ParseError, which ParseClip turns into a result with no clip and the
 * message. The length is settled after bones and events are read, and sorting comes last.
 */
#include "engine/anim/AnimationLoader.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/anim/AnimationJsonReader.h"

namespace engine {
namespace {

using anim_json::Json;
using anim_json::Reader;

// Each key pairs a time with three numbers, and convert makes the stored type from them. In a
// rotation channel [0.5, [0, 90, 0]] becomes a key at 0.5 s holding the rotation of those Euler
// angles. Keys stay in file order here.
template <class T, class Convert>
std::vector<Keyframe<T>> ReadKeys(Reader& reader, const Json& keys, Convert convert) {
    std::vector<Keyframe<T>> out;
    reader.ExpectArray(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        reader.AtIndex(i, [&] {
            const Json& key = keys[i];
            if (!key.is_array() || key.size() != 2) {
                reader.Fail("expected a key [time, [x, y, z]]");
            }
            Keyframe<T> frame;
            reader.AtIndex(0, [&] { frame.time = reader.NotNegative(key[0]); });
            reader.AtIndex(1, [&] { frame.value = convert(reader.Vector(key[1])); });
            out.push_back(frame);
        });
    }
    return out;
}

// Gives 0 for a clip without keys and events.
float LatestTime(const AnimationClip& clip) {
    float latest = 0.0f;
    for (const BoneTrack& track : clip.tracks) {
        for (const auto& key : track.position) {
            latest = std::max(latest, key.time);
        }
        for (const auto& key : track.rotation) {
            latest = std::max(latest, key.time);
        }
        for (const auto& key : track.scale) {
            latest = std::max(latest, key.time);
        }
    }
    for (const AnimationEvent& event : clip.events) {
        latest = std::max(latest, event.time);
    }
    return latest;
}

void ReadBones(Reader& reader, const Json& root, AnimationClip& clip);

void ReadClip(Reader& reader, const Json& root, AnimationClip& clip) {
    reader.ExpectObject(root, {"name", "length", "loop", "bones", "events"});
    reader.Optional(root, "name", [&](const Json& v) { clip.name = reader.Text(v); });
    reader.Optional(root, "loop", [&](const Json& v) { clip.loop = reader.Bool(v); });
    ReadBones(reader, root, clip);
    // Stays empty when the key is absent, which the steps below must tell apart from a given
    // length.
    std::optional<float> length;
    reader.Optional(root, "length", [&](const Json& v) {
        length = reader.Number(v);
        if (!(*length > 0.0f)) {
            reader.Fail("must be above 0");
        }
    });
    reader.Optional(root, "events", [&](const Json& events) {
        reader.ExpectArray(events);
        for (std::size_t i = 0; i < events.size(); ++i) {
            reader.AtIndex(i, [&] {
                reader.ExpectObject(events[i], {"time", "function"});
                AnimationEvent event;
                reader.Required(events[i], "time",
                                [&](const Json& v) { event.time = reader.NotNegative(v); });
                reader.Required(events[i], "function", [&](const Json& v) {
                    event.function = reader.Text(v);
                    if (event.function.empty()) {
                        reader.Fail("must not be empty");
                    }
                });
                clip.events.push_back(std::move(event));
            });
        }
    });
    // Without a given length the last key or event sets it: a key at 1.2 s and an event at 1.5 s
    // give 1.5.
    clip.length = length.value_or(LatestTime(clip));
    // Nothing keyed, or everything at 0, leaves a length of 0, for which ForEachEventBetween would
    // fire nothing.
    if (!(clip.length > 0.0f)) {
        clip.length = 1.0f;
    }
    // A derived length covers every event, so only a given one can be too short. With length 2, an
    // event at 2 passes and one at 2.5 fails. Keys past the length are not rejected.
    if (length) {
        for (const AnimationEvent& event : clip.events) {
            if (event.time > clip.length) {
                reader.AtKey("events", [&] {
                    reader.Fail("an event at " + std::to_string(event.time) + " s lies past the length");
                });
            }
        }
    }
    // Sample searches the keys by time and relies on this order; the file may list them in any
    // order.
    clip.SortByTime();
}

void ReadBones(Reader& reader, const Json& root, AnimationClip& clip) {
    const auto it = root.find("bones");
    if (it == root.end()) {
        return;
    }
    reader.AtKey("bones", [&] {
        // Bone names are free, so there is no list of allowed keys as there is for the channels.
        if (!it->is_object()) {
            reader.Fail("expected an object of bone names");
        }
        for (const auto& item : it->items()) {
            // Named, not bound: lambdas may not capture structured bindings before clang 16.
            const std::string& bone = item.key();
            const Json& channels = item.value();
            reader.AtKey(bone, [&] {
                reader.ExpectObject(channels, {"position", "rotation", "scale"});
                BoneTrack track;
                track.bone = bone;
                const auto same = [](const Vec3& v) { return v; };
                reader.Optional(channels, "position", [&](const Json& keys) {
                    track.position = ReadKeys<Vec3>(reader, keys, same);
                });
                reader.Optional(channels, "rotation", [&](const Json& keys) {
                    track.rotation = ReadKeys<Quat>(reader, keys,
                                                    [](const Vec3& degrees) { return math::Euler(degrees); });
                });
                reader.Optional(channels, "scale",
                                [&](const Json& keys) { track.scale = ReadKeys<Vec3>(reader, keys, same); });
                // A bone with an empty object still gets a track, whose samples set no part.
                clip.tracks.push_back(std::move(track));
            });
        }
    });
}

}  // namespace

AnimationLoadResult<AnimationClip> AnimationLoader::ParseClip(std::string_view text, std::string_view source,
                                                              std::string_view defaultName) {
    try {
        const Json root = anim_json::ParseJson(text, source);
        auto clip = std::make_shared<AnimationClip>();
        // Set before reading, so that a name in the JSON overrides it.
        clip->name = std::string(defaultName);
        Reader reader(source);
        ReadClip(reader, root, *clip);
        return {std::move(clip), {}};
    } catch (const anim_json::ParseError& error) {
        return {nullptr, error.message};
    }
}

}  // namespace engine
