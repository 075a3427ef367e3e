// The character's body: health and death, hearts, fire and ice, skins, holding the bodies still.

#include <gtest/gtest.h>

#include <memory>

#include "PlayerRig.h"
#include "data/PlayerData.h"
#include "gameplay/FriendManager.h"
#include "gameplay/LevelManager.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerHitManager.h"
#include "player/PlayerManager.h"

namespace PlayerTesting {
namespace {

using OrvekGames::Data::PlayerData;
using OrvekGames::GamePlay::FriendManager;
using OrvekGames::GamePlay::LevelManager;

// Drives a character through rooms, hits, hearts, fire, ice and skin changes, and checks the
// health, signals, materials and body states that result. The fixture builds one arm, five skins,
// hair and flames around a PlayerManager, and its subscriptions collect deaths and each health
// value the profile publishes. Tests first bring the character into a room, where Init must come
// before control starts, then call an operation and compare the manager, the profile and the
// collected values. Timed effects are observed by stepping the runtime frame by frame until a
// condition holds.
Asset<Material> MakeMaterial(const char* path, Rgba color) { return Asset<Material>(Material::Colored(color), path); }

class BodyTest : public ::testing::Test {
protected:
    // The arm, skins, hair and effect materials are all in place before the controller is added
    // and woken. One frame then runs, so each test begins with a scene that has already been
    // updated once.
    BodyTest() : rig(runtime) {
        arm = rig.AddArm("R", {1, 0, 0});
        manager = &rig.root->AddComponent<PlayerManager>();
        bodyLook = &rig.scene.CreateNode("Look", rig.bodyNode).AddComponent<MeshRenderer>();
        bodyLook->SetMaterials({MakeMaterial("Materials/Felt", Rgba::White()), MakeMaterial("Materials/Eyes", Rgba::Black())});
        for (int i = 0; i < 5; ++i) {
            PlayerSkins skin;
            skin.bodySkin = rig.scene.CreateNode("Skin" + std::to_string(i), rig.bodyNode);
            skin.jellyMaterial = MakeMaterial(("Materials/Jelly" + std::to_string(i)).c_str(), Rgba::White());
            // LHand is a child of its bodySkin, so it disappears along with that node. The other
            // three limbs hang from the body node and have to be switched one by one.
            skin.handAndLegs.LHand = rig.scene.CreateNode("LHand", skin.bodySkin.Get());
            skin.handAndLegs.RHand = rig.scene.CreateNode("RHand", rig.bodyNode);
            skin.handAndLegs.LLeg = rig.scene.CreateNode("LLeg", rig.bodyNode);
            skin.handAndLegs.RLeg = rig.scene.CreateNode("RLeg", rig.bodyNode);
            manager->playerSkins.push_back(skin);
        }
        hair = &rig.scene.CreateNode("Hair", rig.bodyNode).AddComponent<MeshRenderer>();
        hair->SetMaterials({MakeMaterial("Materials/Tuft", Rgba::White())});
        manager->hairs.emplace_back(*hair);
        manager->freezeMaterial = MakeMaterial("Materials/Ice", Rgba{0.6f, 0.8f, 1, 1});
        manager->fireMaterial = MakeMaterial("Materials/Burning", Rgba{1, 0.4f, 0, 1});
        flames = &rig.scene.CreateNode("Flames", rig.root);
        manager->fireObject = *flames;
        manager->playerController = rig.AddControllerAndWake();
        manager->OnDestroyed.Subscribe([this] { ++deaths; });
        // Records health as the profile reports it, in order. The check inside applies to every
        // test in the fixture: no update raised here may ask for a save.
        profile.OnPlayerDataUpdated.Subscribe([this](PlayerData& p, bool save) {
            shownHealth.push_back(p.healt);
            EXPECT_FALSE(save);
        });
        pivot = &rig.scene.CreateNode("Pivot");
        room = &rig.scene.CreateNode("Room").AddComponent<LevelManager>();
        room->cameraPivot = *pivot;
        rig.Frames(1);
    }
    // Health and skin go into the profile first because the manager takes its starting values from
    // there. Init holds the bodies still and StartControll releases them, so a test that needs
    // movement or input must go through all three calls.
    void StartRoom(float health, int skin = 0) {
        profile.healt = health;
        profile.skinNumber = skin;
        manager->Init(*room, profile);
        manager->StartGame(profile);
        manager->StartControll();
    }
    // Tests the condition before each frame and returns the simulated seconds that passed. On
    // reaching the limit it returns as well, without failing, so callers must check the outcome
    // themselves. A condition that is always false simply runs the clock for the given time.
    double RunUntil(const std::function<bool()>& done, double limit) {
        double t = 0;
        while (!done() && t < limit) {
            runtime.Frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    // Must stay above rig, which is constructed from it: members are initialised in declaration
    // order and destroyed in reverse.
    Runtime runtime;
    PlayerRig rig;
    RigArm arm;
    PlayerManager* manager = nullptr;
    MeshRenderer* bodyLook = nullptr;
    MeshRenderer* hair = nullptr;
    SceneNode* flames = nullptr;
    SceneNode* pivot = nullptr;
    LevelManager* room = nullptr;
    PlayerData profile;
    int deaths = 0;
    std::vector<float> shownHealth;
};

TEST_F(BodyTest, FourHitsOfAHalfKillAndEveryLaterHitDiesAgain) {
    StartRoom(2.0f);
    for (float expected : {1.5f, 1.0f, 0.5f}) {
        manager->EnemyHit(0.5f);
        EXPECT_FLOAT_EQ(manager->health, expected);
        EXPECT_FALSE(manager->IsDestroyed());
    }
    // After three hits 0.5 health is left (2.0 - 3 * 0.5), so no death may have been reported yet.
    EXPECT_EQ(deaths, 0);
    manager->EnemyHit(0.5f);
    EXPECT_EQ(manager->health, 0.0f);
    EXPECT_TRUE(manager->IsDestroyed());
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(rig.input->Enabled());  // control ends with the death
    EXPECT_EQ(profile.healt, 0.0f);
    // Health is already 0 here. The extra hit keeps it at 0 instead of going negative, yet raises
    // OnDestroyed and publishes the profile once more.
    manager->EnemyHit(0.5f);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(manager->health, 0.0f);
    // One entry per hit, five in all, the last two both 0. Starting the room publishes nothing.
    EXPECT_EQ(shownHealth, (std::vector<float>{1.5f, 1.0f, 0.5f, 0.0f, 0.0f}));
}

// Follows 1.0 + 1.0 = 2.0, then - 0.5 = 1.5, then + 5.0 = 6.5. The profile is updated by healing
// and damage alike, while OnHeal counts only the two hearts.
TEST_F(BodyTest, HeartsHealWithoutACapAndTheProfileFollows) {
    StartRoom(1.0f);
    int heals = 0;
    manager->OnHeal.Subscribe([&] { ++heals; });
    manager->AddHeart(1.0f);
    EXPECT_EQ(manager->health, 2.0f);
    EXPECT_EQ(profile.healt, 2.0f);
    manager->EnemyHit(0.5f);
    EXPECT_EQ(manager->health, 1.5f);
    EXPECT_EQ(profile.healt, 1.5f);
    manager->AddHeart(5.0f);
    EXPECT_EQ(manager->health, 6.5f);
    EXPECT_EQ(heals, 2);
    EXPECT_EQ(shownHealth, (std::vector<float>{2.0f, 1.5f, 6.5f}));
}

TEST_F(BodyTest, TheSimpleSignalsAreRaisedByTheirOperations) {
    StartRoom(2.0f);
    int stars = 0, bombs = 0, damage = 0;
    FriendManager* reached = nullptr;
    manager->OnAddStar.Subscribe([&] { ++stars; });
    manager->OnBoomBomb.Subscribe([&] { ++bombs; });
    manager->OnTakeDamage.Subscribe([&] { ++damage; });
    manager->OnHitFriend.Subscribe([&](FriendManager& f) {
        reached = &f;
        EXPECT_FALSE(rig.input->Enabled());  // control ended before the signal
    });
    manager->AddLevelStar();
    manager->BoomBomb();
    manager->TakeDamage();
    FriendManager& pal = rig.scene.CreateNode("Friend").AddComponent<FriendManager>();
    manager->HitFriend(pal);
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(damage, 1);
    EXPECT_EQ(reached, &pal);
    // TakeDamage only raises its signal; health is lowered through EnemyHit or fire, so it is
    // still the starting 2.0.
    EXPECT_EQ(manager->health, 2.0f);
}

TEST_F(BodyTest, FireBurnsItsDamageOverItsTimeAndLocksTheControls) {
    StartRoom(4.0f);
    // The first argument is the duration in seconds, the second the health lost per second: 1.5 *
    // 2.0 = 3.0, which leaves 1.0 of the 4.0.
    manager->FireHit(1.5f, 2.0f);
    EXPECT_TRUE(rig.controller->IsStoped());
    EXPECT_TRUE(flames->ActiveSelf());
    EXPECT_EQ(bodyLook->Materials()[1].Path(), "Materials/Burning");
    // The lock is what ends the wait, so the measured time is also the length of the burn.
    const double t = RunUntil([&] { return !rig.controller->IsStoped(); }, 3.0);
    EXPECT_NEAR(t, 1.5, 2 * kFrame);
    EXPECT_NEAR(manager->health, 1.0f, 0.05f);
    EXPECT_FALSE(manager->IsDestroyed());
    EXPECT_FALSE(flames->ActiveSelf());
    EXPECT_EQ(bodyLook->Materials()[0].Path(), "Materials/Felt");
    EXPECT_EQ(bodyLook->Materials()[1].Path(), "Materials/Eyes");
}

TEST_F(BodyTest, FireKillsAWeakCharacterAndKeepsBurningIt) {
    StartRoom(2.0f);
    manager->FireHit(1.5f, 2.0f);
    const double died = RunUntil([&] { return manager->IsDestroyed(); }, 3.0);
    // At 2.0 health per second, 2.0 health is gone after 1.0 s, half a second before the fire
    // ends.
    EXPECT_NEAR(died, 1.0, 3 * kFrame);
    // Death does not put the fire out, so the remaining burn has to be run through before deaths
    // are counted.
    RunUntil([&] { return !flames->ActiveSelf(); }, 3.0);
    EXPECT_GT(deaths, 1);  // every burning frame after death reports it again
    EXPECT_EQ(manager->health, 0.0f);
}

TEST_F(BodyTest, ASecondFreezeExtendsTheLockAndTheMaterialsComeBackOnce) {
    StartRoom(2.0f);
    BoxCollider& wall = rig.Wall({30, 0, 0}, {1, 10, 10});
    // Gives the arm a hold first, so that the freeze has something to release.
    arm.jelly->SetConnectedCollider(&wall);
    manager->IceHit(1.5f);
    EXPECT_FALSE(arm.jelly->IsConnected());  // the arms let go
    EXPECT_EQ(bodyLook->Materials()[0].Path(), "Materials/Ice");
    EXPECT_EQ(hair->Materials()[0].Path(), "Materials/Ice");
    // The condition never holds, so this just lets 1.0 s of the first 1.5 s freeze pass.
    RunUntil([] { return false; }, 1.0);
    manager->IceHit(1.5f);
    // Past the first freeze's end: the replaced task never restores anything.
    RunUntil([] { return false; }, 0.7);
    EXPECT_TRUE(rig.controller->IsStoped());
    EXPECT_EQ(bodyLook->Materials()[0].Path(), "Materials/Ice");
    const double t = RunUntil([&] { return !rig.controller->IsStoped(); }, 3.0);
    // The second freeze starts at 1.0 s and lasts its full 1.5 s, so the lock ends at 2.5 s. 1.7 s
    // have been run before this wait, leaving about 0.8 s.
    EXPECT_NEAR(1.7 + t, 2.5, 2 * kFrame);
    // Getting Felt back shows that the second freeze did not take the ice look, already on the
    // body, for the original one.
    EXPECT_EQ(bodyLook->Materials()[0].Path(), "Materials/Felt");
    EXPECT_TRUE(rig.input->Enabled());
}

TEST_F(BodyTest, InitHoldsTheBodiesStillAndStartRestoresHowEachWas) {
    profile.skinNumber = 1;
    // StartGame is left out on purpose of this sequence: holding the bodies, building the arms and
    // colouring them with the profile's skin are all expected from Init alone.
    manager->Init(*room, profile);
    EXPECT_TRUE(rig.body->IsKinematic());
    EXPECT_TRUE(arm.follower->Node().GetComponent<RigidBody>()->IsKinematic());
    EXPECT_TRUE(arm.jelly->isStart);  // arms built
    EXPECT_EQ(arm.jelly->meshTransform->GetComponent<MeshRenderer>()->Materials()[0].Path(), "Materials/Jelly1");
    manager->StartControll();
    EXPECT_FALSE(rig.body->IsKinematic());
    EXPECT_TRUE(arm.follower->Node().GetComponent<RigidBody>()->IsKinematic());  // it was kinematic before
    EXPECT_EQ(rig.input->OnControl.SubscriberCount(), 1);
}

TEST_F(BodyTest, SetSkinInTheStoreShowsOneSkinWithoutHairOrRecolouring) {
    StartRoom(2.0f, 0);
    // Remembered before the change, to show below that passing false leaves the arm's material
    // alone.
    const std::string tube = arm.jelly->meshTransform->GetComponent<MeshRenderer>()->Materials()[0].Path();
    manager->SetSkin(3, false);
    for (size_t j = 0; j < manager->playerSkins.size(); ++j) {
        const PlayerSkins& skin = manager->playerSkins[j];
        // Exactly one of the five skins may be active. LHand is not checked separately, as it sits
        // under bodySkin.
        const bool shown = j == 3;
        EXPECT_EQ(skin.bodySkin->ActiveSelf(), shown) << j;
        EXPECT_EQ(skin.handAndLegs.RHand->ActiveSelf(), shown) << j;
        EXPECT_EQ(skin.handAndLegs.LLeg->ActiveSelf(), shown) << j;
        EXPECT_EQ(skin.handAndLegs.RLeg->ActiveSelf(), shown) << j;
    }
    EXPECT_FALSE(hair->Node().ActiveSelf());
    EXPECT_EQ(arm.jelly->meshTransform->GetComponent<MeshRenderer>()->Materials()[0].Path(), tube);
    EXPECT_EQ(hair->Materials()[0].Path(), "Materials/Jelly0");  // from StartGame, untouched since
}

TEST_F(BodyTest, SetSkinInPlayRecoloursArmsAndHairWithTheProfilesSkin) {
    // SetSkin is not called directly here; the skin number travels through the profile and is
    // applied while the room starts.
    StartRoom(2.0f, 2);
    EXPECT_TRUE(manager->playerSkins[2].bodySkin->ActiveSelf());
    EXPECT_FALSE(manager->playerSkins[0].bodySkin->ActiveSelf());
    EXPECT_TRUE(hair->Node().ActiveSelf());
    EXPECT_EQ(arm.jelly->meshTransform->GetComponent<MeshRenderer>()->Materials()[0].Path(), "Materials/Jelly2");
    EXPECT_EQ(hair->Materials()[0].Path(), "Materials/Jelly2");
}

TEST_F(BodyTest, AHitColliderLeadsToThePlayerAndWindPushesItsBody) {
    PlayerHitManager& marker = rig.bodyNode->AddComponent<PlayerHitManager>();
    marker.playerManager = *manager;
    marker.body = *rig.body;
    EXPECT_EQ(marker.GetPlayerManager(), manager);
    StartRoom(2.0f);
    // Pushed only after the room has started, since Init makes the body kinematic and a kinematic
    // body does not respond to forces. One fixed step of 0.02 s then gives 10 * 0.02 = 0.2.
    marker.AddForce({10, 0, 0});
    runtime.Frame(FrameClock::kFixedStep);
    EXPECT_NEAR(rig.body->LinearVelocity().x, 10.0f * 0.02f, 1e-4f);
}

}  // namespace
}  // namespace PlayerTesting
