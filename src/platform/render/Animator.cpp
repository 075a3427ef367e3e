/*
 * Runs a controller's state machine and poses the nodes below from the current state's clip. Each
 * frame OnUpdate passes a time step to Advance, which moves the clocks, takes at most one
 * transition, binds a newly entered clip and applies the pose. Starting is lazy: state_ stays -1
 * until EnsureStarted enters the default state. The flags in triggers_ share their indexes with
 * the controller's trigger list.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

void Animator::DescribeFields(TypeBuilder<Animator>& b) {
    b.Field("controller", &Animator::controller_)
        .Field("speed", &Animator::speed_)
        .Field("unscaledTime", &Animator::unscaledTime_);
}

JELLY_COMPONENT(Animator, "Animator");

namespace {
const std::string kNoState;
}

void Animator::SetController(Asset<AnimatorController> controller) {
    controller_ = std::move(controller);
    // With -1 the next Advance, SetTrigger or Play starts the new controller from its default
    // state. The flags go too, because their indexes belong to the old trigger list.
    state_ = -1;
    triggers_.clear();
    player_.Unbind();
}

void Animator::EnsureStarted() {
    if (state_ >= 0 || !controller_ || controller_->states.empty()) return;
    triggers_.assign(controller_->triggers.size(), false);
    // Room for the largest clip's tracks, so switching states in play binds without allocating.
    size_t tracks = 0;
    for (const AnimatorState& state : controller_->states) {
        if (state.clip) tracks = std::max(tracks, state.clip->tracks.size());
    }
    player_.Reserve(tracks);
    Enter(controller_->defaultState, 0.0f);
}

bool Animator::SetTrigger(const std::string& name) {
    // Must come first: it sizes the flags, and a start left to the next Advance would reset them
    // and lose this trigger.
    EnsureStarted();
    int index = controller_ ? controller_->FindTrigger(name) : -1;
    if (index < 0) {
        Log::Warningf("animator on %s has no trigger \"%s\"", Node().Path().c_str(), name.c_str());
        return false;
    }
    triggers_[static_cast<size_t>(index)] = true;
    return true;
}

void Animator::ResetTrigger(const std::string& name) {
    int index = controller_ ? controller_->FindTrigger(name) : -1;
    // The size check covers a machine that has not started, where the controller knows the name
    // but no flags exist yet.
    if (index >= 0 && static_cast<size_t>(index) < triggers_.size()) triggers_[static_cast<size_t>(index)] = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    int index = controller_ ? controller_->FindTrigger(name) : -1;
    return index >= 0 && static_cast<size_t>(index) < triggers_.size() && triggers_[static_cast<size_t>(index)];
}

const std::string& Animator::CurrentState() const {
    if (!controller_ || state_ < 0) {
        // Before the first update the machine is already in its default state.
        if (controller_ && !controller_->states.empty()) {
            return controller_->states[static_cast<size_t>(controller_->defaultState)].name;
        }
        return kNoState;
    }
    return controller_->states[static_cast<size_t>(state_)].name;
}

bool Animator::Play(const std::string& state) {
    EnsureStarted();
    int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) return false;
    // Playing the current state again restarts it from time 0. Triggers that are set stay set.
    Enter(index, 0.0f);
    return true;
}

void Animator::Enter(int state, float fade) {
    state_ = state;
    stateTime_ = 0.0f;
    fade_ = fade;
    fadeTime_ = 0.0f;
    // Bound at the next pose: the nodes below may still be under construction.
    bindPending_ = true;
}

bool Animator::ClipEnded(float before, float after) const {
    const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
    float length = s.clip ? s.clip->length : 0.0f;
    // A state without a clip, or with one of no length, counts as ended at once, so a transition
    // without a trigger leaves it on the next Advance.
    if (length <= 0.0f) return true;
    if (!s.loop) return after >= length;
    // True when the step crosses a cycle boundary. With length 0.5, going from 0.4 to 0.6 moves
    // the floor from 0 to 1; going from 0.6 to 0.9 stays at 1.
    return std::floor(after / length) > std::floor(before / length);
}

void Animator::OnUpdate() {
    const FrameClock& clock = GetRuntime().Clock();
    Advance(unscaledTime_ ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void Animator::Advance(float dt) {
    EnsureStarted();
    if (state_ < 0) return;
    const AnimatorController& c = *controller_;
    float before = stateTime_;
    // The state's own speed scales only the clip time; the fade below follows the animator's speed
    // alone.
    stateTime_ += dt * speed_ * c.states[static_cast<size_t>(state_)].speed;
    fadeTime_ += dt * speed_;

    // List order is priority: the first transition that fires wins, and triggers of later ones
    // stay set for another step.
    for (const AnimatorTransition& t : c.transitions) {
        if (t.from != AnimatorTransition::kAnyState && t.from != state_) continue;
        // An any-state transition does not re-enter the state it leads to. Skipping it before the
        // trigger is read leaves that trigger set.
        if (t.from == AnimatorTransition::kAnyState && t.to == state_) continue;
        bool fire = false;
        if (t.trigger != AnimatorTransition::kNoTrigger) {
            fire = triggers_[static_cast<size_t>(t.trigger)];
            if (fire) triggers_[static_cast<size_t>(t.trigger)] = false;
        } else {
            fire = ClipEnded(before, stateTime_);
        }
        if (fire) {
            Enter(t.to, t.fade);
            break;
        }
    }

    // Looked up again because Enter may have changed state_ above.
    const AnimatorState& s = c.states[static_cast<size_t>(state_)];
    if (!s.clip) return;
    if (bindPending_) {
        player_.Bind(s.clip.Shared(), Node());
        bindPending_ = false;
        // The nodes still hold the pose being left: the start of the fade.
        if (fade_ > 0.0f) player_.CaptureBlendStart();
    }
    float length = s.clip->length;
    float at = stateTime_;
    // At state time 3.5 with length 1.5, a looping state samples 0.5 and any other holds the end
    // at 1.5. Zero length skips both, so fmod never divides by 0.
    if (length > 0.0f) at = s.loop ? std::fmod(stateTime_, length) : std::fmin(stateTime_, length);
    // With a fade of 0.1, 0.025 seconds in gives weight 0.25. On the step that enters a state the
    // weight is 0, so a fade begins from the old pose.
    float weight = fade_ > 0.0f ? std::fmin(1.0f, fadeTime_ / fade_) : 1.0f;
    player_.Apply(at, weight);
}

}  // namespace Engine
