#include "gameplay/MineManager.h"

#include "audio/Vibration.h"
#include "gameplay/WallManager.h"
#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "player/JellyManager.h"

namespace OrvekGames::GamePlay {

void MineManager::DescribeFields(Engine::TypeBuilder<MineManager>& t) {
    t.MostPerFile(kMostPerRoom)  // a room's load and step grow with their number
        .Field("checkCollider", &MineManager::checkCollider)
        .Field("force", &MineManager::force)
        .Range(0, 10000)
        .Field("boomEffect", &MineManager::boomEffect)
        .Field("fuse", &MineManager::fuse);
}

void MineManager::OnCreate() {
    solids.clear();
    std::vector<Engine::Collider*> colliders;
    Node().GetComponents(colliders);
    for (Engine::Collider* collider : colliders) {
        if (collider != checkCollider.Get() && !collider->IsTrigger()) solids.emplace_back(collider);
    }
    looks.clear();
    for (Engine::MeshRenderer* look : Node().GetComponentsInChildren<Engine::MeshRenderer>(true)) looks.emplace_back(look);
    if (Engine::ParticleEffect* effect = boomEffect.Get()) effect->Node().SetActive(false);
    if (Engine::SceneNode* lit = fuse.Get()) lit->SetActive(false);
}

void MineManager::SetJelly(Player::JellyManager& arm) {
    KeyJellyObject::SetJelly(arm);
    // Carried at the tip, the mine's shell would bump the toy it hangs from; only its trigger stays.
    SetSolidsEnabled(false);
    OnTakeMine.Raise();
}

void MineManager::SetSolidsEnabled(bool enabled) {
    for (const Engine::Ref<Engine::Collider>& handle : solids) {
        if (Engine::Collider* collider = handle.Get()) collider->SetEnabled(enabled);
    }
}

void MineManager::OnTriggerEnter(Engine::Collider& other) { TouchWall(other); }

// A mine taken while it already touches a wall never sees that wall enter again.
void MineManager::OnTriggerStay(Engine::Collider& other) { TouchWall(other); }

void MineManager::TouchWall(Engine::Collider& other) {
    if (placed) return;
    WallManager* wall = other.Node().GetComponent<WallManager>();
    if (!wall || wall->IsSetuped()) return;
    // Only a carried mine is set: a free mine lying against a wall waits to be taken there.
    if (!jellyManager.Get()) return;
    placed = true;
    wall->SetSetuped(true);
    if (Engine::Collider* trigger = checkCollider.Get()) trigger->SetEnabled(false);
    OnSetMine.Raise();
    if (countdown) countdown.Stop();
    countdown = StartTask(WaitAndSetupBomb(Engine::Ref<WallManager>(wall)));
}

void MineManager::OnUpdate() {
    Engine::SceneNode* lit = fuse.Get();
    if (!placed || !lit) return;
    fuseClock += GetRuntime().Clock().DeltaTime();
    const bool on = static_cast<int>(fuseClock / kFuseBlinkPeriod) % 2 == 0;
    if (lit->ActiveSelf() != on) lit->SetActive(on);
}

Engine::TimedTask MineManager::WaitAndSetupBomb(Engine::Ref<WallManager> wallRef) {
    Engine::Device& device = GetRuntime().GetDevice();
    if (WallManager* wall = wallRef.Get()) {
        Node().SetParent(&wall->Node(), true);
        Engine::Vec3 local = Node().LocalPosition();
        local.x = local.x > 0 ? wall->faceDistance : -wall->faceDistance;
        Node().SetLocalPosition(local);
    }
    if (Player::JellyManager* arm = jellyManager.Get()) arm->RemoveMineManager(*this);
    Audio::Vibration::Vibrate(device, kPulseMilliseconds);
    co_await Engine::WaitSeconds(kCountdownStep);
    Audio::Vibration::Vibrate(device, kPulseMilliseconds);
    co_await Engine::WaitSeconds(kCountdownStep);
    Audio::Vibration::Vibrate(device, kPulseMilliseconds);
    co_await Engine::WaitSeconds(kCountdownStep);

    Audio::Vibration::Vibrate(device, kBlastMilliseconds);
    Engine::ParticleEffect* effect = boomEffect.Get();
    if (effect) {
        effect->Node().SetActive(true);
        effect->Play();
    }
    if (WallManager* wall = wallRef.Get()) wall->SetupBomb(Node().Position(), force);
    if (effect) effect->Node().SetParent(nullptr, true);
    const Engine::Ref<Engine::SceneNode> effectNode = effect ? Engine::Ref<Engine::SceneNode>(effect->Node()) : Engine::Ref<Engine::SceneNode>();
    // The mine itself is spent: only its effect is seen for the tail (its node stays active, since
    // that would end this task).
    for (const Engine::Ref<Engine::MeshRenderer>& handle : looks) {
        if (Engine::MeshRenderer* look = handle.Get()) look->SetEnabled(false);
    }
    if (Engine::SceneNode* lit = fuse.Get()) lit->SetActive(false);
    fuse.Reset();  // the fuse has burnt down: no more blinking
    co_await Engine::WaitSeconds(kTailSeconds);
    if (Engine::SceneNode* node = effectNode.Get()) GetScene().Destroy(*node);
    GetScene().Destroy(Node());
}

JELLY_COMPONENT(MineManager, "MineManager");

}  // namespace OrvekGames::GamePlay
