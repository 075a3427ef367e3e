/*
 * Turns a hinge's tilt into a single opening signal. OnStart sets the hinge limits and the centre
 * of mass; OnUpdate then moves through two stages, first handing the lever to a spring, then
 * reporting it open and switching itself off.
 */
#include "gameplay/LeverManager.h"

#include "platform/math/Vec3.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

void LeverManager::DescribeFields(Engine::TypeBuilder<LeverManager>& t) {
    t.MostPerFile(64)  // a room's load and step grow with their number
        .Field("limit", &LeverManager::limit)
        .Field("joint", &LeverManager::joint)
        .Field("centerOfMass", &LeverManager::centerOfMass)
        .Field("body", &LeverManager::body)
        .Field("effect", &LeverManager::effect);
}

void LeverManager::OnStart() {
    Engine::HingeJoint* hinge = joint.Get();
    if (!hinge) return;
    hinge->SetUseLimits(true);
    if (Engine::RigidBody* lever = body.Get(); lever && centerOfMass) lever->SetCenterOfMass(centerOfMass->LocalPosition());
    Engine::JointLimits limits;
    // The swing runs from the negative limit up to rest at 0, so limit must not be positive.
    limits.min = limit;
    limits.max = 0;
    hinge->SetLimits(limits);
}

void LeverManager::OnUpdate() {
    Engine::HingeJoint* hinge = joint.Get();
    if (!hinge) return;
    // The dot product of two unit vectors is the cosine of the tilt: 1 upright, falling as the
    // lever leans.
    const float upright = Engine::Vec3::Dot(hinge->Node().Up(), Engine::Vec3::Up());
    if (!driven) {
        if (upright < kSpringOnTilt) {
            driven = true;
            Engine::JointSpring spring;
            spring.spring = kSpringStrength;
            spring.damper = 0;
            spring.targetPosition = limit;
            hinge->SetSpring(spring);
            hinge->SetUseSpring(true);
        }
        // Opening is tested from the next update on, so the spring is always engaged first.
        return;
    }
    if (upright >= kOpenTilt) return;
    opened = true;
    // Every lever tells that it opened, with or without a hint to put away.
    if (Engine::SceneNode* hint = effect.Get()) hint->SetActive(false);
    OnOpened.Raise();
    // Disabling stops further updates, which keeps the signal from being raised again.
    SetEnabled(false);
}

JELLY_COMPONENT(LeverManager, "LeverManager");

}  // namespace OrvekGames::GamePlay
