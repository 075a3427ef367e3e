#pragma once

#include <string>
#include <vector>

#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/ClipPlayer.h"
#include "platform/scene/Component.h"

namespace Engine {

/// A small animation state machine on a node: it plays the clip of its current state and moves
/// between states by named triggers ("happy") or when a clip ends, cross-fading from the pose it
/// leaves. A trigger stays set until a transition uses it (or it is reset).
///
/// Content fields: controller (an AnimatorController file), speed, unscaledTime.
class Animator : public Component {
public:
    static void DescribeFields(TypeBuilder<Animator>& b);

    /// Sets a trigger; false (and a warning) when the controller has no trigger of that name.
    bool SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    /// The current state's name; empty without a controller.
    const std::string& CurrentState() const;
    bool IsInState(const std::string& name) const { return CurrentState() == name; }
    /// Jumps to a state now, without a fade; false when there is no such state.
    bool Play(const std::string& state);

    const AnimatorController* Controller() const { return controller_.Get(); }
    void SetController(Asset<AnimatorController> controller);

    /// Advances by `dt` seconds: transitions, then the pose (the frame update calls it).
    void Advance(float dt);

protected:
    void OnUpdate() override;

private:
    void EnsureStarted();
    void Enter(int state, float fade);
    bool ClipEnded(float before, float after) const;

    Asset<AnimatorController> controller_;
    float speed_ = 1.0f;
    bool unscaledTime_ = false;

    ClipPlayer player_;
    std::vector<bool> triggers_;
    int state_ = -1;
    float stateTime_ = 0.0f;
    float fade_ = 0.0f;
    float fadeTime_ = 0.0f;
    bool bindPending_ = false;
};

}  // namespace Engine
