#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/Asset.h"
#include "platform/render/AnimationClip.h"

namespace Engine {

class Resources;

struct AnimatorState {
    std::string name;
    Asset<AnimationClip> clip;
    bool loop = false;
    float speed = 1.0f;
};

/// A move from one state (or any state) to another, when a trigger is set or, without a
/// trigger, when the state's clip reaches its end (each cycle, for a looping state).
struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    static constexpr int kNoTrigger = -1;
    int from = kAnyState;
    int to = 0;
    int trigger = kNoTrigger;
    float fade = 0.1f;  // seconds of cross-fade from the previous pose
};

/// The states, transitions and trigger names of an Animator. Loaded as a content file
/// ("Animators/Friend" -> <assets>/Animators/Friend.json) through Resources, or built in code.
///
/// File form:
///   { "version": 1, "defaultState": "Idle",
///     "states": [ { "name": "Idle", "clip": "Animations/FriendIdle", "loop": true, "speed": 1 } ],
///     "transitions": [ { "from": "Idle" or "*", "to": "Happy", "trigger": "happy", "fade": 0.1 } ] }
class AnimatorController {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> triggers;
    int defaultState = 0;

    /// Index of the state or trigger with that name, or −1.
    int FindState(const std::string& name) const;
    int FindTrigger(const std::string& name) const;
    /// The index of a trigger name, added when new (controllers built in code).
    int AddTrigger(const std::string& name);

    /// Reads a controller file's text, loading the clips it names; null with a message naming
    /// `fileName` and the field when anything is wrong.
    static std::shared_ptr<AnimatorController> Parse(Resources& resources, const std::string& fileName,
                                                     const std::string& text, std::string& error);
};

}  // namespace Engine
