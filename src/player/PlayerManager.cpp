/*
 * Keeps the character's health, skin and physics bodies, and runs the freeze and fire effects on
 * it. Init comes first: it holds the bodies still and collects the arms that StartGame then
 * dresses in the skin. StartGame also takes the health from the profile and notes the materials,
 * and StartControll gives the bodies their own settings back and hands control to the player.
 * Damage, including each frame of fire, goes through EnemyHit, which writes the health back to the
 * profile. Both effects lock the controls, drop the arms' holds and swap the noted materials until
 * they end.
 */
#include "player/PlayerManager.h"

#include "data/PlayerData.h"
#include "gameplay/FriendManager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/PointFollower.h"

namespace OrvekGames::Player {

namespace {

void ActivateIf(const Engine::Ref<Engine::SceneNode>& node, bool active) {
    if (Engine::SceneNode* n = node.Get()) n->SetActive(active);
}

}  // namespace

void PlayerManager::DescribeFields(Engine::TypeBuilder<PlayerManager>& t) {
    t.Field("playerController", &PlayerManager::playerController)
        .Field("hitEffect", &PlayerManager::hitEffect)
        .Field("playerSkins", &PlayerManager::playerSkins)
        .Field("hairs", &PlayerManager::hairs)
        .Field("freezeMaterial", &PlayerManager::freezeMaterial)
        .Field("fireMaterial", &PlayerManager::fireMaterial)
        .Field("fireObject", &PlayerManager::fireObject);
}

void PlayerManager::OnCreate() {
    ActivateIf(fireObject, false);
    if (Engine::ParticleEffect* effect = hitEffect.Get()) effect->Stop();
}

// Null for a number outside the list, so callers must check: with five skins 0 to 4 are valid. The
// negative test comes first because the cast would turn -1 into a huge index.
const PlayerSkins* PlayerManager::SkinAt(int32_t number) const {
    if (number < 0 || static_cast<size_t>(number) >= playerSkins.size()) return nullptr;
    return &playerSkins[static_cast<size_t>(number)];
}

// --- the room's road ----------------------------------------------------------------------------

void PlayerManager::Init(GamePlay::LevelManager& levelManager, Data::PlayerData& data) {
    // Only the address is kept, so the profile must outlive its use here: ReportHealth writes to
    // it later.
    playerData = &data;
    DisableBodies();
    if (PlayerController* controller = playerController.Get()) {
        if (Engine::SceneNode* pivot = levelManager.GetCameraPivot()) controller->Init(*pivot);
    }
    jellyManagers.clear();
    for (JellyManager* arm : Node().GetComponentsInChildren<JellyManager>(true)) jellyManagers.emplace_back(arm);
    const PlayerSkins* skin = SkinAt(data.skinNumber);
    const Engine::Asset<Engine::Material> material = skin ? skin->jellyMaterial : Engine::Asset<Engine::Material>();
    for (const auto& arm : jellyManagers) arm->Init(material);
}

void PlayerManager::StartGame(Data::PlayerData& data) {
    // Set before SetSkin, which reads the skin for the tubes and hair from this profile.
    playerData = &data;
    health = data.healt;
    SetSkin(data.skinNumber, true);
    // Noted now, with the room's skin on, rather than at the first hit: that is mid-play.
    CollectMaterials();
}

void PlayerManager::StartControll() {
    // The two lists are filled together by DisableBodies, so index i is the same body in both. A
    // body that was kinematic before Init stays so.
    for (size_t i = 0; i < rigidbodies.size() && i < bodySettings.size(); ++i) {
        if (Engine::RigidBody* rigidBody = rigidbodies[i].Get()) rigidBody->SetKinematic(bodySettings[i].isKinematic);
    }
    if (PlayerController* controller = playerController.Get()) controller->StartControl();
}

void PlayerManager::StopControll() {
    if (PlayerController* controller = playerController.Get()) controller->StopControll();
}

void PlayerManager::DisableBodies() {
    rigidbodies.clear();
    bodySettings.clear();
    for (Engine::RigidBody* rigidBody : Node().GetComponentsInChildren<Engine::RigidBody>(true)) {
        rigidbodies.emplace_back(rigidBody);
        // Read before the next line forces it to true; the other way round the body's own setting
        // would be lost and StartControll could not free it.
        bodySettings.push_back(BodySettings{rigidBody->IsKinematic()});
        rigidBody->SetKinematic(true);
    }
}

// --- health ---------------------------------------------------------------------------------------

void PlayerManager::ReportHealth() {
    if (!playerData) return;
    playerData->healt = health;
    playerData->Update(false);
}

void PlayerManager::EnemyHit(float demage) {
    health -= demage;
    if (Engine::ParticleEffect* effect = hitEffect.Get()) effect->Play();
    // No guard on a death already reported: its listener ignores repeats.
    if (health <= 0.0f) {
        // Stops at zero, so 10 health and 15 damage store 0, not -5. Control ends before the
        // signal, so listeners run with the player's input already off.
        health = 0.0f;
        isDestroyed = true;
        StopControll();
        OnDestroyed.Raise();
    }
    ReportHealth();
}

void PlayerManager::TakeDamage() { OnTakeDamage.Raise(); }

// Listeners hear of the heal before the health grows, and no upper limit is applied here.
void PlayerManager::AddHeart(float value) {
    OnHeal.Raise();
    health += value;
    ReportHealth();
}

int32_t PlayerManager::HeldMines() const {
    size_t held = 0;
    for (const auto& arm : jellyManagers) {
        if (const JellyManager* jelly = arm.Get()) held += jelly->mines.size();
    }
    return static_cast<int32_t>(held);
}

void PlayerManager::AddLevelStar() { OnAddStar.Raise(); }

void PlayerManager::BoomBomb() { OnBoomBomb.Raise(); }

void PlayerManager::HitFriend(GamePlay::FriendManager& friendManager) {
    if (PlayerController* controller = playerController.Get()) controller->StopControll();
    OnHitFriend.Raise(friendManager);
}

// --- skins ----------------------------------------------------------------------------------------

void PlayerManager::SetSkin(int32_t number, bool inGame) {
    skinNumber = number;
    for (size_t j = 0; j < playerSkins.size(); ++j) {
        const PlayerSkins& skin = playerSkins[j];
        // A number outside the list matches no entry, so every skin's parts are hidden.
        const bool shown = static_cast<int32_t>(j) == number;
        ActivateIf(skin.bodySkin, shown);
        ActivateIf(skin.handAndLegs.LHand, shown);
        ActivateIf(skin.handAndLegs.LLeg, shown);
        ActivateIf(skin.handAndLegs.RHand, shown);
        ActivateIf(skin.handAndLegs.RLeg, shown);
    }
    if (inGame) {
        // The tubes take the profile's skin, which is the one being played.
        const PlayerSkins* played = playerData ? SkinAt(playerData->skinNumber) : SkinAt(number);
        if (played) {
            for (const auto& arm : jellyManagers) {
                if (!arm || !arm->meshTransform) continue;
                if (auto* renderer = arm->meshTransform->GetComponent<Engine::MeshRenderer>()) {
                    renderer->SetMaterials({played->jellyMaterial});
                }
            }
            for (const auto& hair : hairs) {
                if (hair) hair->SetMaterials({played->jellyMaterial});
            }
        }
    }
    // Outside the inGame block on purpose of its effect: a call with inGame false has to hide the
    // hair as well.
    for (const auto& hair : hairs) {
        if (hair) hair->Node().SetActive(inGame);
    }
}

// --- freeze and fire ------------------------------------------------------------------------------

void PlayerManager::CollectMaterials() {
    // Whatever the renderers wear now is what RestoreMaterials puts back, so this must not run
    // while an effect's material is on. The flag keeps Freeze and Fire from collecting again.
    isInited = true;
    renderers.clear();
    materialsDatas.clear();
    for (Engine::MeshRenderer* renderer : Node().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        renderers.emplace_back(renderer);
        materialsDatas.push_back(PlayerMaterialsData{renderer->Materials()});
    }
}

void PlayerManager::SwapAllMaterials(const Engine::Asset<Engine::Material>& material) {
    for (const auto& handle : renderers) {
        if (Engine::MeshRenderer* renderer = handle.Get()) renderer->FillMaterials(material);
    }
}

void PlayerManager::RestoreMaterials() {
    for (size_t i = 0; i < renderers.size() && i < materialsDatas.size(); ++i) {
        if (Engine::MeshRenderer* renderer = renderers[i].Get()) renderer->CopyMaterials(materialsDatas[i].materials);
    }
}

// Resets the arms directly, so the controller's OnArmReleased is not raised: the player did not
// aim this release.
void PlayerManager::ReleaseArms() {
    for (const Engine::Ref<JellyManager>& handle : jellyManagers) {
        if (JellyManager* arm = handle.Get()) arm->RessetFollower();
    }
}

// The controller hangs a tip under the body it holds, so a level object can have tips below it.
// Those, and a tip that is the holder itself, go back to their start parent.
void PlayerManager::ReturnTipsFrom(const Engine::SceneNode& holder) {
    for (const Engine::Ref<JellyManager>& handle : jellyManagers) {
        const JellyManager* arm = handle.Get();
        PointFollower* tip = arm ? arm->GetFollower() : nullptr;
        if (tip && (&tip->Node() == &holder || tip->Node().IsChildOf(holder))) tip->SetStartParent();
    }
}

// A new hit replaces the running freeze instead of adding to it: a 3 s hit that lands 1 s into a 3
// s freeze ends it at 4 s, not 6.
void PlayerManager::IceHit(float iceTime) {
    if (freeze) freeze.Stop();
    freeze = StartTask(Freeze(iceTime));
}

void PlayerManager::FireHit(float fireTime, float demage) {
    if (fire) fire.Stop();
    fire = StartTask(Fire(fireTime, demage));
}

Engine::TimedTask PlayerManager::Freeze(float iceTime) {
    if (!isInited) CollectMaterials();
    if (PlayerController* controller = playerController.Get()) controller->TriggerControll(true);
    ReleaseArms();
    SwapAllMaterials(freezeMaterial);
    co_await Engine::WaitSeconds(iceTime);
    RestoreMaterials();
    if (PlayerController* controller = playerController.Get()) controller->TriggerControll(false);
}

Engine::TimedTask PlayerManager::Fire(float fireTime, float demage) {
    if (!isInited) CollectMaterials();
    if (PlayerController* controller = playerController.Get()) controller->TriggerControll(true);
    ReleaseArms();
    SwapAllMaterials(fireMaterial);
    ActivateIf(fireObject, true);
    float timer = 0.0f;
    while (timer < fireTime) {
        const float frameTime = GetRuntime().Clock().DeltaTime();
        // The damage is per second: 10 with a 0.02 s frame takes 0.2. The last frame counts in
        // full, so a fire of 1 s at 0.3 s a frame ticks four times and deals 1.2 s of damage.
        EnemyHit(demage * frameTime);
        timer += frameTime;
        // Gives one tick per frame; without the wait the loop would spend the whole fire within a
        // single frame.
        co_await Engine::EndOfFrame();
    }
    RestoreMaterials();
    if (PlayerController* controller = playerController.Get()) controller->TriggerControll(false);
    ActivateIf(fireObject, false);
}

JELLY_COMPONENT(PlayerManager, "PlayerManager");

}  // namespace OrvekGames::Player
