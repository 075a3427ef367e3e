/*
 * Turns keyframe clip files into AnimationClip objects and works out a track's value at a given
 * time. LoadClip is registered during static initialisation; a load reads the text, and Parse
 * walks the root fields and hands each track to ReadTrack. Parsing is strict: the first unknown or
 * badly typed field ends it with a message and a null result. Parse finishes by calling Finish,
 * which sorts the keys. Sample relies on that order, so a clip built in code needs Finish before
 * it is sampled.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <typeinfo>
#include "platform/reflect/ContentJson.h"
#include "platform/reflect/detail/FieldCodec.h"

#include "platform/math/Mathf.h"
#include "platform/reflect/Resources.h"

namespace Engine {

Vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    // With sorted keys, a number that passes both end checks lies strictly between the first and
    // last key. So there are at least two keys, and the search below stops at the last one at the
    // latest.
    if (time >= keys.back().time) return keys.back().value;
    // Tracks hold a handful of keys: a straight search beats anything cleverer.
    size_t next = 1;
    while (keys[next].time <= time) ++next;
    // When keys share a time, the search moves past all of them, so the later one starts the next
    // segment. With keys at 0, 1, 1 and 2, time 1 gives the third key as a and the fourth as b:
    // the value jumps at 1.
    const AnimationKey& a = keys[next - 1];
    const AnimationKey& b = keys[next];
    float span = b.time - a.time;
    // For keys at 0.2 and 0.6, time 0.3 gives 0.1 / 0.4 = 0.25. The other branch keeps a zero span
    // from dividing.
    float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    switch (interpolation) {
        case KeyInterpolation::Linear: break;
        case KeyInterpolation::Smooth: t = Mathf::SmoothStep(0.0f, 1.0f, t); break;
        // Holds the earlier key's value for the whole segment; the jump comes once time reaches
        // the next key, which then becomes a.
        case KeyInterpolation::Step: t = 0.0f; break;
    }
    return Vec3::LerpUnclamped(a.value, b.value, t);
}

void AnimationClip::Finish() {
    float last = 0.0f;
    for (AnimationTrack& track : tracks) {
        // Stable, so keys with equal times stay in the order they were added and a pair meant as a
        // jump is not swapped.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimationKey& x, const AnimationKey& y) { return x.time < y.time; });
        if (!track.keys.empty()) last = Mathf::Max(last, track.keys.back().time);
    }
    // A positive length is kept even when it differs from the last key time, so calling this again
    // after adding later keys does not lengthen the clip. Without any keys the length stays 0.
    if (length <= 0.0f) length = last;
}

namespace {

using Json = nlohmann::json;

bool Fail(std::string& why, const char* text) {
    why = text;
    return false;
}

// Writes into the track as it reads, so after a false return the track may be half filled and the
// caller must drop it. Only "keys" is required; the other fields keep the struct's defaults.
bool ReadTrack(const Json& t, AnimationTrack& track, std::string& why) {
    if (!t.is_object()) {
        why = "not an object";
        return false;
    }
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "path") {
            if (!v.is_string()) return Fail(why, "\"path\": expected text");
            track.path = v.get<std::string>();
        } else if (key == "property") {
            std::string p = v.is_string() ? v.get<std::string>() : "";
            if (p == "position") {
                track.property = AnimatedProperty::Position;
            } else if (p == "rotation") {
                track.property = AnimatedProperty::Rotation;
            } else if (p == "scale") {
                track.property = AnimatedProperty::Scale;
            } else {
                return Fail(why, "\"property\": expected \"position\", \"rotation\" or \"scale\"");
            }
        } else if (key == "interpolation") {
            std::string p = v.is_string() ? v.get<std::string>() : "";
            if (p == "linear") {
                track.interpolation = KeyInterpolation::Linear;
            } else if (p == "smooth") {
                track.interpolation = KeyInterpolation::Smooth;
            } else if (p == "step") {
                track.interpolation = KeyInterpolation::Step;
            } else {
                return Fail(why, "\"interpolation\": expected \"linear\", \"smooth\" or \"step\"");
            }
        } else if (key == "keys") {
            if (!v.is_array() || v.empty()) return Fail(why, "\"keys\": expected a list of [time, x, y, z]");
            for (size_t i = 0; i < v.size(); ++i) {
                const Json& k = v[i];
                float f[4] = {0, 0, 0, 0};
                bool ok = k.is_array() && k.size() == 4;
                // Testing ok first means an entry of the wrong shape is never indexed, and reading
                // stops at the first bad number.
                for (size_t c = 0; ok && c < 4; ++c) ok = ReadFiniteFloat(k[c], f[c]);
                if (!ok) {
                    why = "\"keys\"[" + std::to_string(i) + "]: expected [time, x, y, z] (numbers a float holds)";
                    return false;
                }
                track.keys.push_back({f[0], {f[1], f[2], f[3]}});
            }
        } else {
            why = "\"" + key + "\": unknown field";
            return false;
        }
    }
    if (track.keys.empty()) {
        why = "\"keys\" is missing";
        return false;
    }
    return true;
}

std::shared_ptr<const void> LoadClip(Resources& resources, const std::string& path, std::string& error) {
    std::string file = resources.FilePath(path, ".json");
    std::string text;
    if (!ReadTextFile(file, text)) {
        error = "cannot open " + file;
        return nullptr;
    }
    // The default name is the last part of the content path: "Menus/Open" gives "Open", and a path
    // without a slash is used whole.
    size_t slash = path.find_last_of('/');
    return AnimationClip::Parse(file, slash == std::string::npos ? path : path.substr(slash + 1), text, error);
}

// The variable exists so that its initialiser runs the registration before the first load asks for
// a clip.
const bool kClipLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(AnimationClip), LoadClip);
    Resources::RegisterContentFolder("Animations", typeid(AnimationClip));
    return true;
}();

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& fileName, const std::string& defaultName,
                                                    const std::string& text, std::string& error) {
    Json root;
    if (!ContentJson::ParseObject(fileName, text, root, error)) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = defaultName;
    bool versioned = false;
    // The JSON library keeps object members sorted by name, so fields arrive in that order and not
    // as written. "version" comes after "tracks", which is why its presence is checked after the
    // loop.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        std::string why;
        if (key == "version") {
            int64_t version = 0;
            versioned = ReadIntegerInRange(v, 1, 1, version);
            if (!versioned) why = "only version 1 is known";
        } else if (key == "name") {
            if (v.is_string()) {
                clip->name = v.get<std::string>();
            } else {
                why = "expected text";
            }
        } else if (key == "length") {
            float length = 0.0f;
            // Zero is accepted and means the same as leaving the field out: Finish replaces it
            // with the last key time.
            if (ReadFiniteFloat(v, length) && length >= 0.0f) {
                clip->length = length;
            } else {
                why = "expected a number of seconds";
            }
        } else if (key == "loop") {
            if (v.is_boolean()) {
                clip->loop = v.get<bool>();
            } else {
                why = "expected true or false";
            }
        } else if (key == "tracks") {
            if (!v.is_array()) {
                why = "expected a list of tracks";
            } else {
                for (size_t i = 0; i < v.size() && why.empty(); ++i) {
                    AnimationTrack track;
                    std::string trackWhy;
                    if (ReadTrack(v[i], track, trackWhy)) {
                        clip->tracks.push_back(std::move(track));
                    } else {
                        why = "track " + std::to_string(i) + ": " + trackWhy;
                    }
                }
            }
        } else {
            why = "unknown field";
        }
        // The branches only fill why, so this one place adds the file and field. A track without
        // keys reads: file: field "tracks": track 2: "keys" is missing, counting tracks from 0.
        if (!why.empty()) {
            error = fileName + ": field \"" + key + "\": " + why;
            return nullptr;
        }
    }
    if (!versioned) {
        error = fileName + ": \"version\" is missing";
        return nullptr;
    }
    clip->Finish();
    return clip;
}

}  // namespace Engine
