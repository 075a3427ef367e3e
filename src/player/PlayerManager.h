#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"
#include "player/JellyManager.h"
#include "player/PlayerController.h"
#include "player/PlayerSkins.h"

namespace OrvekGames::Data {
class PlayerData;
}
namespace OrvekGames::GamePlay {
class FriendManager;
class LevelManager;
}  // namespace OrvekGames::GamePlay

namespace OrvekGames::Player {

/// The character's root: its health and death, the signals through which the room learns what
/// happened to it, the freeze and fire effects that lock the controls for a while, its skins, and
/// the bodies held still until play starts. Level objects reach it through a PlayerHitManager on
/// the body collider they touched.
class PlayerManager : public Engine::Component {
public:
    // --- set in the editor
    Engine::Ref<PlayerController> playerController;
    Engine::Ref<Engine::ParticleEffect> hitEffect;         // played at every damage hit
    std::vector<PlayerSkins> playerSkins;                  // indexed by skin number
    std::vector<Engine::Ref<Engine::MeshRenderer>> hairs;  // shown only in play, in the skin's jelly material
    Engine::Asset<Engine::Material> freezeMaterial;
    Engine::Asset<Engine::Material> fireMaterial;
    Engine::Ref<Engine::SceneNode> fireObject;  // flames shown while burning

    Engine::Signal<> OnDestroyed;  // health ended at or below 0 (again at every later hit)
    Engine::Signal<> OnAddStar;
    Engine::Signal<> OnTakeDamage;
    Engine::Signal<> OnBoomBomb;
    Engine::Signal<> OnHeal;
    Engine::Signal<> OnSplash;                             // the body fell into goo
    Engine::Signal<GamePlay::FriendManager&> OnHitFriend;  // the friend was reached

    // --- run-time state
    float health = 2.0f;
    Data::PlayerData* playerData = nullptr;
    std::vector<Engine::Ref<Engine::RigidBody>> rigidbodies;
    std::vector<BodySettings> bodySettings;
    std::vector<Engine::Ref<JellyManager>> jellyManagers;
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
    std::vector<PlayerMaterialsData> materialsDatas;
    bool isInited = false;
    Engine::TimedTask freeze;
    Engine::TimedTask fire;

    // --- called by the referee, in this order, for each room
    /// Holds the bodies still, parks the camera at the room's pivot and builds the arms in the skin's material.
    void Init(GamePlay::LevelManager& levelManager, Data::PlayerData& playerData);
    /// Takes the room's starting health from the profile, shows its skin and notes the look a
    /// freeze or a burn puts back.
    void StartGame(Data::PlayerData& playerData);
    /// Frees the bodies and hands control to the player.
    void StartControll();
    /// Ends control (death, rescue).
    void StopControll();

    /// Mines the arms carry now.
    int32_t HeldMines() const;

    // --- called by level objects
    /// Loses `demage` health; at or below 0 the character dies (and dies again at every later hit).
    void EnemyHit(float demage);
    void TakeDamage();
    /// Freezes the character for `iceTime` seconds: controls locked, arms released, all in ice.
    void IceHit(float iceTime);
    /// Sets the character on fire for `fireTime` seconds, losing `demage` health per second.
    void FireHit(float fireTime, float demage);
    /// Every arm lets go (the arms found at Init).
    void ReleaseArms();
    /// Sends home each arm tip riding on `holder` or on something below it (a wall coming apart, a
    /// dying enemy), without searching the room.
    void ReturnTipsFrom(const Engine::SceneNode& holder);
    /// Heals by `value`, without a cap.
    void AddHeart(float value);
    void AddLevelStar();
    void BoomBomb();
    /// The friend was reached: control ends, then OnHitFriend.
    void HitFriend(GamePlay::FriendManager& friendManager);
    bool IsDestroyed() const { return isDestroyed; }

    // --- called by the game flow and the store
    /// Shows skin `skinNumber`; in play also recolours the arms and hair and shows the hair.
    void SetSkin(int32_t skinNumber, bool inGame);
    /// Makes every body under the character kinematic, remembering how each was.
    void DisableBodies();

    float GetHealth() const { return health; }
    int32_t GetSkinNumber() const { return skinNumber; }

    static void DescribeFields(Engine::TypeBuilder<PlayerManager>& t);

protected:
    void OnCreate() override;

private:
    Engine::TimedTask Freeze(float iceTime);
    Engine::TimedTask Fire(float fireTime, float demage);
    void CollectMaterials();
    void SwapAllMaterials(const Engine::Asset<Engine::Material>& material);
    void RestoreMaterials();
    void ReportHealth();
    const PlayerSkins* SkinAt(int32_t number) const;

    bool isDestroyed = false;
    int32_t skinNumber = 0;
};

}  // namespace OrvekGames::Player
