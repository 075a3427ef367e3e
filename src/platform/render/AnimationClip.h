#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vec3.h"

namespace Engine {

/// Which part of a node's local pose a track drives. Rotation keys are Euler angles in degrees
/// (turned into a rotation after blending, so a key of 360 makes a full turn).
enum class AnimatedProperty { Position,
                              Rotation,
                              Scale };
/// How a track moves between two keys: straight, eased in and out, or jumping at the next key.
enum class KeyInterpolation { Linear,
                              Smooth,
                              Step };

struct AnimationKey {
    float time = 0.0f;
    Vec3 value;
};

/// The keys of one property of one node, found by `path` below the animated node ("" is the
/// animated node itself, "Lid/Hinge" a grandchild).
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<AnimationKey> keys;  // sorted by time

    /// The value at `time`: the first key before it, the last after it.
    Vec3 Sample(float time) const;
};

/// A transform keyframe clip. Loaded as a content file ("Animations/ButtonPress" ->
/// <assets>/Animations/ButtonPress.json) through Resources, or built in code.
///
/// File form:
///   { "version": 1, "name": "OptionsOpen" (default: the file name), "length": 0.4 (default: the
///     last key), "loop": false,
///     "tracks": [ { "path": "Panel", "property": "position" | "rotation" | "scale",
///                   "interpolation": "linear" | "smooth" | "step",
///                   "keys": [ [time, x, y, z], ... ] } ] }
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    /// Sorts every track's keys and sets `length` to the last key time when it is 0.
    void Finish();

    /// Reads a clip file's text; null with a message naming `fileName`, the track and the field
    /// when anything is wrong. `defaultName` is used when the file names no clip.
    static std::shared_ptr<AnimationClip> Parse(const std::string& fileName, const std::string& defaultName,
                                                const std::string& text, std::string& error);
};

}  // namespace Engine
