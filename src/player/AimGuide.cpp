/*
 * Shows, with a row of dots per arm, where a shot in the current aim direction would land. OnStart
 * builds one pool of hidden dots that the arms share. After each frame the aim direction is looked
 * up, the controller decides what each started arm would do with it, and the arms that would shoot
 * lay their dots one after another from the pool. LineEnd gives other code the end points found in
 * that pass.
 */
#include "player/AimGuide.h"

#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "player/JellyManager.h"
#include "player/PlayerCameraController.h"

namespace OrvekGames::Player {

using Engine::Vec2;
using Engine::Vec3;

namespace {
// The dots are pulled this far towards the camera along its line of sight: they stay where the
// surface is on screen yet in front of the solid they end on.
constexpr float kTowardCamera = 18.0f;
}  // namespace

void AimGuide::DescribeFields(Engine::TypeBuilder<AimGuide>& t) {
    t.Field("controller", &AimGuide::controller)
        .Field("inputManager", &AimGuide::inputManager)
        .Field("dotTemplate", &AimGuide::dotTemplate);
}

void AimGuide::OnStart() {
    const size_t arms = controller ? controller->jellyManagers.size() : 0;
    // Sized before the template check, so LineEnd keeps working when there are no dots to draw.
    lineEnds.assign(arms, Vec3::Zero());
    lineShown.assign(arms, false);
    if (!dotTemplate) {
        Engine::Log::Warning("AimGuide on '" + Node().Path() + "': no dotTemplate; the guide draws nothing");
        return;
    }
    for (size_t i = 0; i < arms * kDotsPerArm; ++i) {
        Engine::SceneNode& dot = GetScene().Instantiate(*dotTemplate, &Node());
        dot.SetActive(false);
        dots.emplace_back(dot);
    }
}

void AimGuide::Demonstrate(Vec2 delta) {
    demonstrating = true;
    demoDelta = delta;
}

// Leaves `end` untouched when it returns false: for an index out of range or an arm whose last
// pass chose no shot.
bool AimGuide::LineEnd(size_t armIndex, Vec3& end) const {
    if (armIndex >= lineShown.size() || !lineShown[armIndex]) return false;
    end = lineEnds[armIndex];
    return true;
}

bool AimGuide::ShownDirection(Vec2& delta) const {
    const PlayerController* shooter = controller.Get();
    if (!shooter || !shooter->Enabled() || shooter->IsStoped()) return false;
    // A demonstration takes precedence over the player's own aim, but still needs an enabled
    // controller that is not stopped.
    if (demonstrating) {
        delta = demoDelta;
        return true;
    }
    const PlayerInputManager* input = inputManager.Get();
    if (!input || !input->Enabled() || !input->aimOnRelease || !input->IsAiming()) return false;
    delta = input->AimDirection();
    return true;
}

void AimGuide::OnAfterFrame() {
    int used = 0;
    Vec2 delta;
    const bool showing = ShownDirection(delta);
    for (size_t i = 0; i < lineShown.size(); ++i) {
        // Cleared before the checks below, so an arm that skips out of the loop does not keep last
        // frame's line.
        lineShown[i] = false;
        JellyManager* arm = showing ? controller->jellyManagers[i].Get() : nullptr;
        if (!arm || !arm->isStart) continue;
        const PlayerController::ArmAim decided = controller->Decide(*arm, PlayerController::AimOf(delta));
        if (decided.act != PlayerController::ArmAim::Act::Shoot) continue;
        lineShown[i] = true;
        lineEnds[i] = decided.hit.point;
        used = PlaceLine(i, arm->GetPivot(), decided.hit.point, used);
    }
    // Dots in use fill the front of the pool, so hiding the rest removes last frame's leftovers;
    // with no aim `used` is 0 and all go.
    for (size_t k = static_cast<size_t>(used); k < dots.size(); ++k) {
        if (Engine::SceneNode* dot = dots[k].Get(); dot && dot->ActiveSelf()) dot->SetActive(false);
    }
    shownDots = used;
}

// Dots from the far end back towards the shoulder, so the point the shot takes always has one.
int AimGuide::PlaceLine(size_t armIndex, Vec3 from, Vec3 to, int firstDot) {
    Vec3 eye = to + Vec3::Forward() * 100.0f;
    if (const PlayerCameraController* follow = controller->cameraController.Get()) {
        if (const Engine::Camera* camera = follow->playerCamera.Get()) eye = camera->Node().Position();
    }
    const float length = Vec3::Distance(from, to);
    int used = firstDot;
    // A cumulative limit: dots an earlier arm left unused can be taken by this one.
    const int last = static_cast<int>((armIndex + 1) * kDotsPerArm);
    // With a spacing of 30 and a length of 100, dots fall at 0, 30, 60 and 90 from the far end.
    for (float along = 0.0f; along <= length && used < last && used < static_cast<int>(dots.size()); along += kDotSpacing) {
        Engine::SceneNode* dot = dots[static_cast<size_t>(used)].Get();
        if (!dot) break;
        const Vec3 at = to + (from - to) * (along / length);
        dot->SetPosition(at + (eye - at).Normalized() * kTowardCamera);
        if (!dot->ActiveSelf()) dot->SetActive(true);
        ++used;
    }
    return used;
}

JELLY_COMPONENT(AimGuide, "AimGuide");

}  // namespace OrvekGames::Player
