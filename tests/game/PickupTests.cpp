// Pickups, the friend and the decor: what the character's body takes, what arm tips leave alone,
// the friend's greeting, the spinners, the shadow switches and the editor markers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/FallZone.h"
#include "gameplay/FriendManager.h"
#include "gameplay/GizmoLines.h"
#include "gameplay/GizmosCube.h"
#include "gameplay/GizmosSphere.h"
#include "gameplay/HeartManager.h"
#include "gameplay/ReceiveShadowOff.h"
#include "gameplay/Rotate.h"
#include "gameplay/ShadowCastingOff.h"
#include "gameplay/StarManager.h"
#include "gameplay/visual/Rotate.h"
#include "platform/core/Runtime.h"
#include "platform/object/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"
#include "player/PlayerHitManager.h"
#include "player/PlayerManager.h"
#include "player/PointFollower.h"
#include "support/CaseNames.h"

namespace {

using namespace Engine;
using OrvekGames::GamePlay::FriendManager;
using OrvekGames::GamePlay::HeartManager;
using OrvekGames::GamePlay::StarManager;
using OrvekGames::Optimization::ReceiveShadowOff;
using OrvekGames::Optimization::ShadowCastingOff;
using OrvekGames::Player::PlayerHitManager;
using OrvekGames::Player::PlayerManager;
using OrvekGames::Player::PointFollower;

// Sixty of these make one second of runtime, so the tests write waits as frame counts: Frames(60)
// is a second, Frames(20) a third of one.
constexpr double kFrame = 1.0 / 60.0;
// A parking place outside the triggers used here. The widest, the 40-unit goo box, ends at x = 20,
// while a body sphere of radius 2 parked here begins at x = 198. Tests also send the body back
// here to end an overlap.
const Vec3 kFarAway = {200, 0, 0};

/// A character reduced to what pickups look at: a root with the PlayerManager, body colliders on
/// kinematic bodies (moved by hand) marked with PlayerHitManager, and an arm tip.
class PickupTest : public ::testing::Test {
protected:
    // The order matters: the PlayerManager must exist before AddBodyCollider runs, because that
    // helper dereferences player to fill the hit marker. The tip gets no collider by name, yet
    // tests fetch a SphereCollider from it, so they rely on PointFollower bringing one. The three
    // subscriptions turn the character's events into counters the tests can read.
    PickupTest() {
        character = &scene.CreateNode("Player");
        player = &character->AddComponent<PlayerManager>();
        body = AddBodyCollider("Body");
        tip = &scene.CreateNode("Tip", character);
        tip->SetLayer(Layers::NameToLayer("ArmTip"));
        tip->SetPosition(kFarAway);
        tip->AddComponent<PointFollower>();
        player->OnAddStar.Subscribe([this] { ++stars; });
        player->OnHeal.Subscribe([this] { ++heals; });
        player->OnHitFriend.Subscribe([this](FriendManager& f) { reached.push_back(&f); });
    }

    // Builds one more body part, parked far away. Each call makes a rigid body of its own, so two
    // parts inside one trigger reach it as two separate visitors; the tests about taking or
    // hurting once depend on that.
    SceneNode* AddBodyCollider(const std::string& name) {
        SceneNode& node = scene.CreateNode(name, character);
        node.SetLayer(Layers::NameToLayer("Player"));
        node.SetPosition(kFarAway);
        RigidBody& rigidBody = node.AddComponent<RigidBody>();
        rigidBody.SetKinematic(true);
        node.AddComponent<SphereCollider>().SetRadius(2.0f);
        PlayerHitManager& marker = node.AddComponent<PlayerHitManager>();
        // Parts made here share the one PlayerManager, so whichever collider touches something,
        // the effect lands on the same health and the same events.
        marker.playerManager = *player;
        marker.body = rigidBody;
        return &node;
    }

    /// A star as the room templates build it: trigger and component on the root, the visible star
    /// and the effect as children.
    StarManager& AddStar(Vec3 at) {
        SceneNode& node = scene.CreateNode("Star");
        node.SetPosition(at);
        SphereCollider& sphere = node.AddComponent<SphereCollider>();
        sphere.SetTrigger(true);
        // With the body's radius of 2 this overlaps once the centres are closer than 5 units, so a
        // body moved to {1, 0, 0} is well inside a star at the origin.
        sphere.SetRadius(3.0f);
        SceneNode& visible = scene.CreateNode("Visible", &node);
        SceneNode& effectNode = scene.CreateNode("Effect", &node);
        ParticleEffect& effect = effectNode.AddComponent<ParticleEffect>();
        // Kept from starting by itself, so that a playing effect later proves the take started it.
        effect.playOnStart = false;
        effect.bursts.push_back({0.0f, 12});
        StarManager& starManager = node.AddComponent<StarManager>();
        starManager.star = visible;
        starManager.particle = effect;
        return starManager;
    }

    // The value is set after the component is added and before any frame runs, so a test that
    // passes 2 sees 2 in force from the heart's first update.
    HeartManager& AddHeart(Vec3 at, int32_t value) {
        SceneNode& node = scene.CreateNode("Heart");
        node.SetPosition(at);
        SphereCollider& sphere = node.AddComponent<SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(3.0f);
        HeartManager& heart = node.AddComponent<HeartManager>();
        heart.value = value;
        return heart;
    }

    FriendManager& AddFriend(Vec3 at) {
        SceneNode& node = scene.CreateNode("Friend");
        node.SetPosition(at);
        SphereCollider& sphere = node.AddComponent<SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(4.0f);
        auto controller = std::make_shared<AnimatorController>();
        // The position in this list is the state's index: Idle becomes 0 and Happy 1, and the
        // transition below refers to them by those numbers.
        controller->states.push_back({"Idle", {}, true, 1.0f});
        controller->states.push_back({"Happy", {}, true, 1.0f});
        // The target 1 is Happy, so swapping the two states above would send the greeting to Idle.
        // Starting from any state lets the trigger work whichever state the friend is in.
        controller->transitions.push_back({AnimatorTransition::kAnyState, 1, controller->AddTrigger("happy"), 0.1f});
        // The animator sits on a child while the trigger and FriendManager are on the root, so the
        // manager reaches it through the reference assigned below.
        Animator& animator = scene.CreateNode("Model", &node).AddComponent<Animator>();
        animator.SetController(Asset<AnimatorController>(controller, "Animators/TestFriend"));
        FriendManager& friendManager = node.AddComponent<FriendManager>();
        friendManager.animator = animator;
        return friendManager;
    }

    // Advances the whole runtime, not just the physics, so component updates, delayed removals and
    // trigger events move on together.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(kFrame);
    }
    /// Puts a node somewhere and lets the physics see it there.
    void MoveTo(SceneNode& node, Vec3 at, int frames = 3) {
        // This is a jump, not a sweep: nothing between the old and the new place is touched. The
        // frames that follow are needed because an enter can arrive one step after the overlap
        // begins, hence the default of three.
        node.SetPosition(at);
        Frames(frames);
    }

    // Must stay declared before scene, whose initialiser asks it for the scene; members are
    // initialised in declaration order, and the constructor body then uses both.
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode* character = nullptr;
    PlayerManager* player = nullptr;
    SceneNode* body = nullptr;
    SceneNode* tip = nullptr;
    int stars = 0;
    int heals = 0;
    // Filled by OnHitFriend in order of arrival. Its size counts the greetings and its entries
    // tell which friend was reached.
    std::vector<FriendManager*> reached;
};

TEST_F(PickupTest, TheBodyTakesAStarWhichHidesAtOnceAndGoesASecondLater) {
    StarManager& star = AddStar({0, 0, 0});
    // A Ref turns false once its node is destroyed, so the test can ask about the star's end
    // without touching the component itself, which goes with the node.
    Ref<SceneNode> starNode = star.Node();
    Ref<SceneNode> visible = *star.star;
    // Lets the star start while the body is still away, so the next move is a true entry from
    // outside.
    Frames(1);
    MoveTo(*body, {1, 0, 0});
    EXPECT_EQ(stars, 1);
    EXPECT_TRUE(star.IsTaken());
    EXPECT_FALSE(visible->ActiveSelf());
    // With the collider off, the star can no longer report an overlap during the second it still
    // exists.
    EXPECT_FALSE(starNode->GetComponent<SphereCollider>()->Enabled());
    EXPECT_TRUE(star.particle->IsPlaying());
    ASSERT_TRUE(starNode);  // the effect still plays

    // Leaving and coming back takes nothing more while the object lasts.
    MoveTo(*body, kFarAway);
    MoveTo(*body, {0, 1, 0});
    EXPECT_EQ(stars, 1);
    // The two moves above have already used six frames since the take, so at least 66 have passed
    // by the end of this wait, safely beyond one second.
    Frames(60);
    EXPECT_FALSE(starNode);
    EXPECT_EQ(stars, 1);
}

TEST_F(PickupTest, TwoBodyCollidersEnteringTogetherTakeAStarOrAHeartOnce) {
    SceneNode* leg = AddBodyCollider("Leg");
    AddStar({0, 0, 0});
    // Forty units above the star, so that neither pickup is within reach while the other is being
    // tested.
    AddHeart({0, 40, 0}, 1);
    Frames(1);
    // Set without running a frame, so the body and the leg arrive in the same step when the leg's
    // MoveTo runs the physics. Using MoveTo here would let the body take the star alone, and the
    // leg would never compete for it.
    body->SetPosition({0.5f, 0, 0});
    MoveTo(*leg, {-0.5f, 0, 0});
    EXPECT_EQ(stars, 1);
    body->SetPosition({0.5f, 40, 0});
    MoveTo(*leg, {-0.5f, 40, 0});
    EXPECT_EQ(heals, 1);
}

TEST_F(PickupTest, AHeartHealsByItsValueAndIsGoneAtOnce) {
    // A known start makes the sum exact: 1 plus the heart's value of 2 gives the 3 expected below.
    player->health = 1.0f;
    HeartManager& heart = AddHeart({0, 0, 0}, 2);
    Ref<SceneNode> heartNode = heart.Node();
    Frames(1);
    // A single frame instead of the usual three, so the check that the node is gone follows
    // closely on the heal. A removal delayed like the star's would then be noticed.
    MoveTo(*body, {0, 0, 0}, 1);
    if (heals == 0) Frames(1);  // the enter comes on the step after the overlap begins
    EXPECT_EQ(heals, 1);
    EXPECT_FLOAT_EQ(player->GetHealth(), 3.0f);
    EXPECT_FALSE(heartNode);
}

TEST_F(PickupTest, AnArmTipPassingThroughAHeartOrAStarTakesNothing) {
    StarManager& star = AddStar({0, 0, 0});
    HeartManager& heart = AddHeart({30, 0, 0}, 1);
    Ref<SceneNode> heartNode = heart.Node();
    Frames(1);
    // Steps of 2 units cannot jump over a trigger 6 units wide, so the tip stops inside the star
    // (x from -3 to 3) and later inside the heart (x from 27 to 33), with one frame at each stop.
    for (float x = -10; x <= 40; x += 2) MoveTo(*tip, {x, 0, 0}, 1);
    // Delivered by hand too, whatever the physics makes of two triggers meeting.
    Collider& tipCollider = *tip->GetComponent<SphereCollider>();
    // Calls the handler directly, so the refusal is shown to come from the pickup itself and not
    // from the physics failing to report the contact.
    ComponentCallbacks::TriggerEnter(star, tipCollider);
    ComponentCallbacks::TriggerEnter(heart, tipCollider);
    EXPECT_EQ(stars, 0);
    EXPECT_EQ(heals, 0);
    EXPECT_FALSE(star.IsTaken());
    EXPECT_TRUE(star.star->ActiveSelf());
    EXPECT_TRUE(heartNode);
}

TEST_F(PickupTest, SomethingThatIsNotTheCharacterTakesNothing) {
    StarManager& star = AddStar({0, 0, 0});
    SceneNode& crate = scene.CreateNode("Crate");
    crate.SetPosition(kFarAway);
    // The crate is kinematic and moved just like the body, so it differs in what it lacks: the
    // Player layer, the PlayerHitManager marker and a place under the character.
    crate.AddComponent<RigidBody>().SetKinematic(true);
    crate.AddComponent<BoxCollider>();
    Frames(1);
    MoveTo(crate, {0, 0, 0});
    EXPECT_EQ(stars, 0);
    EXPECT_FALSE(star.IsTaken());
}

TEST_F(PickupTest, ReachingTheFriendGreetsItAndTellsTheCharacterEveryTime) {
    FriendManager& pal = AddFriend({0, 0, 0});
    int entered = 0;
    pal.OnEnter.Subscribe([&] {
        // The character hears of it first: the room is already won when the tutorial listens.
        EXPECT_EQ(reached.size(), static_cast<size_t>(entered + 1));
        // Raised after the check, so the check sees the count of earlier greetings: on the first
        // entry it compares 1 with 0 + 1, on the second 2 with 1 + 1. If OnEnter came before the
        // character's event, the first comparison would be 0 against 1.
        ++entered;
    });
    Frames(1);
    MoveTo(*body, {1, 0, 0});
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0], &pal);
    EXPECT_EQ(entered, 1);
    // A third of a second for the animator to act on the trigger before its state is read.
    Frames(20);
    EXPECT_EQ(pal.animator->CurrentState(), "Happy");

    // The body has to leave first, since an enter is reported when an overlap begins, not while it
    // lasts. Unlike a star, the friend stays and can be reached again.
    MoveTo(*body, kFarAway);
    MoveTo(*body, {0, 1, 0});
    EXPECT_EQ(reached.size(), 2u);
    EXPECT_EQ(entered, 2);
}

TEST_F(PickupTest, AnyPartOfTheCharacterReachesTheFriendButNothingElseDoes) {
    AddFriend({0, 0, 0});
    SceneNode& crate = scene.CreateNode("Crate");
    crate.SetPosition(kFarAway);
    crate.AddComponent<RigidBody>().SetKinematic(true);
    crate.AddComponent<BoxCollider>();
    Frames(1);
    MoveTo(crate, {0, 0, 0});
    EXPECT_TRUE(reached.empty());

    // The arm tip has no body marker, but it belongs to the character.
    Collider& tipCollider = *tip->GetComponent<SphereCollider>();
    // The same kind of hand-delivered contact that a star or a heart ignores must count here. The
    // search finds the one friend in the scene, and reached was empty just before, so the single
    // entry comes from the tip.
    ComponentCallbacks::TriggerEnter(*scene.FindComponentOfType<FriendManager>(), tipCollider);
    EXPECT_EQ(reached.size(), 1u);
}

TEST_F(PickupTest, GooCostsTheWholeBodyOneHitPerIntervalAndArmTipsNothing) {
    SceneNode& goo = scene.CreateNode("Goo");
    BoxCollider& box = goo.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    // Centred on the origin, the box reaches from -20 to 20 along x and from -5 to 5 in height, so
    // the tip at x = 5 and both body parts lie inside it.
    box.SetSize({40, 10, 40});
    OrvekGames::GamePlay::FallZone& zone = goo.AddComponent<OrvekGames::GamePlay::FallZone>();
    zone.demage = 0.5f;
    zone.interval = 1.0f;
    SceneNode* leg = AddBodyCollider("Leg");
    player->health = 3.0f;
    Frames(1);
    // The tip is left in the goo for the rest of the test, so the later health checks also show
    // that it adds no damage of its own.
    MoveTo(*tip, {5, 0, 0});
    EXPECT_FLOAT_EQ(player->GetHealth(), 3.0f);
    body->SetPosition({0, 0, 0});
    leg->SetPosition({2, 0, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(player->GetHealth(), 2.5f);  // two colliders, one hit
    // About 63 frames have now passed since the body went in: enough for the second hit at one
    // second, well short of a third at two. Health goes 3.0, 2.5, 2.0.
    Frames(60);
    EXPECT_FLOAT_EQ(player->GetHealth(), 2.0f);  // and one more a second later
    MoveTo(*body, kFarAway);
    // The leg stays in for the three frames of the body's move, still inside the current interval.
    // The 120 frames after it are two full intervals, in which a zone that had not noticed the
    // exit would have struck again.
    MoveTo(*leg, kFarAway, 120);
    EXPECT_FLOAT_EQ(player->GetHealth(), 2.0f);
}

// Every goo hit goes the way of every other hit, so it is heard, felt and seen.
TEST_F(PickupTest, EveryGooHitTakesTheDamagePathAndOneFallThrowsOneSplash) {
    SceneNode& goo = scene.CreateNode("Goo");
    // Half the box height of 10 above this centre puts the goo's surface at y = 0, the height at
    // which the splash is expected.
    goo.SetPosition({0, -5, 0});
    BoxCollider& box = goo.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({40, 10, 40});
    ParticleEffect& splash = scene.CreateNode("Splash", &goo).AddComponent<ParticleEffect>();
    // Nothing may be emitted on its own, or the particle count below would not be the zone's
    // splash alone.
    splash.playOnStart = false;
    auto& zone = goo.AddComponent<OrvekGames::GamePlay::FallZone>();
    zone.splash = splash;
    int damages = 0;
    player->OnTakeDamage.Subscribe([&] { ++damages; });
    SceneNode* leg = AddBodyCollider("Leg");
    // Damage and interval keep their defaults in this test. Two hits bring 3 down to the 1 checked
    // at the end, which pins the default damage at 1 per hit.
    player->health = 3.0f;
    Frames(1);
    body->SetPosition({6, -4, 0});
    leg->SetPosition({8, -4, 0});
    Frames(3);
    EXPECT_EQ(damages, 1) << "two colliders in, one hit";
    EXPECT_EQ(splash.ParticleCount(), OrvekGames::GamePlay::FallZone::kSplashParticles) << "one splash for the fall";
    EXPECT_NEAR(splash.Node().Position().y, 0.0f, 1e-4f) << "thrown from the surface";
    // The tolerance admits x from 3.9 to 8.1, so the check holds whether the body at 6 or the leg
    // at 8 is the one that sets the place.
    EXPECT_NEAR(splash.Node().Position().x, 6.0f, 2.1f) << "where the body went in";
    Frames(60);
    EXPECT_EQ(damages, 2);
    EXPECT_FLOAT_EQ(player->GetHealth(), 1.0f);
}

TEST_F(PickupTest, AFallingBodySinksSlowlyInTheGoo) {
    SceneNode& goo = scene.CreateNode("Goo");
    goo.SetPosition({0, -20, 0});
    BoxCollider& box = goo.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    // Centred at y = -20, this pit runs from -5 down to -35. The body starts above it at y = 0 and
    // enters at speed.
    box.SetSize({40, 30, 40});
    goo.AddComponent<OrvekGames::GamePlay::FallZone>().viscosity = 4.0f;
    // Ample health, so the hits taken while sinking do not use it up during the half second of the
    // test.
    player->health = 100.0f;
    RigidBody& falling = *body->GetComponent<RigidBody>();
    // The fixture's bodies are kinematic and moved by hand; this one has to be dynamic for its
    // velocity and the goo's drag to act on it.
    falling.SetKinematic(false);
    body->SetPosition({0, 0, 0});
    falling.SetLinearVelocity({0, -30, 0});
    Frames(30);
    EXPECT_GT(falling.LinearVelocity().y, -12.0f) << "the goo takes most of the speed away";
    EXPECT_GT(body->Position().y, -35.0f) << "still sinking, not through the pit";
}

// --- decor

struct SpinCase {
    // Not read by the test body. It labels the case, and GoogleTest needs such labels to be unique
    // and free of spaces and punctuation.
    const char* name;
    // Multiplies eulerAngles to give degrees per second: a speed of 2 with 45 about z turns 90 in
    // the second that the test runs.
    float speed;
    Vec3 eulerAngles;
    Vec3 expectedTurn;  // local Euler degrees after one second
};

class VisualRotateTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(VisualRotateTest, TurnsByItsAnglesTimesItsSpeedEachSecond) {
    const SpinCase& c = GetParam();
    Runtime runtime;
    SceneNode& node = runtime.GetScene().CreateNode("Spinner");
    // A tilted start separates the node's own axes from its parent's. From an unturned start, a
    // spin about either would end in the same rotation for the y and z cases.
    const Quat start = Quat::Euler(10, 0, 0);
    node.SetLocalRotation(start);
    auto& spinner = node.AddComponent<Zandro::Visual::Rotate>();
    spinner.speed = c.speed;
    spinner.eulerAngles = c.eulerAngles;
    for (int i = 0; i < 60; ++i) runtime.Frame(kFrame);  // one second of updates
    // Multiplying on the right applies the turn in the node's own axes. The moving cases turn
    // about one axis each, because sixty small steps about several axes would not add up to one
    // Euler turn.
    const Quat expected = start * Quat::Euler(c.expectedTurn);
    // Compares the angle between the rotations, since different Euler triples can describe the
    // same one. The margin absorbs rounding gathered over sixty steps.
    EXPECT_NEAR(Quat::Angle(node.LocalRotation(), expected), 0.0f, 0.05f)
        << node.LocalEulerAngles().x << " " << node.LocalEulerAngles().y << " " << node.LocalEulerAngles().z;
}

INSTANTIATE_TEST_SUITE_P(
    Spins, VisualRotateTest,
    ::testing::Values(SpinCase{"StillAtSpeedZero", 0.0f, {10, 20, 30}, {0, 0, 0}},
                      SpinCase{"DoubleSpeedAboutZ", 2.0f, {0, 0, 45}, {0, 0, 90}},
                      SpinCase{"NegativeSpeedTurnsBack", -1.0f, {0, 30, 0}, {0, -30, 0}},
                      SpinCase{"AboutTheNodesOwnX", 1.0f, {60, 0, 0}, {60, 0, 0}}),
    TestSupport::ByName());

TEST(RotateTest, TurnsAboutItsOwnUpAxisAtItsSpeed) {
    Runtime runtime;
    SceneNode& parent = runtime.GetScene().CreateNode("Tilted");
    // With its own up a quarter turn away from the world's, a spinner that used the world axis
    // would swing its up vector and fail the check below.
    parent.SetRotation(Quat::Euler(0, 0, 90));  // the spinner's up now points along world -X
    SceneNode& node = runtime.GetScene().CreateNode("Windmill", &parent);
    Rotate& rotate = node.AddComponent<Rotate>();
    // Reads the default before the test replaces it with 90, which gives an easily checked quarter
    // turn in one second.
    EXPECT_FLOAT_EQ(rotate.speed, 5.0f);
    rotate.speed = 90.0f;
    const Vec3 upBefore = node.Up();
    const Vec3 forwardBefore = node.Forward();
    for (int i = 0; i < 60; ++i) runtime.Frame(kFrame);
    EXPECT_TRUE(Vec3::Approximately(node.Up(), upBefore, 1e-4f));
    // This angle has no sign, so it fixes how far the node turned but not which way; the
    // comparison that follows settles the direction.
    EXPECT_NEAR(Vec3::Angle(node.Forward(), forwardBefore), 90.0f, 0.05f);
    // Turning right-handed about up takes forward to the right side of where it was.
    EXPECT_TRUE(Vec3::Approximately(node.Forward(), Quat::AngleAxis(90.0f, upBefore) * forwardBefore, 1e-3f));
}

// --- shadow switches

class ShadowSwitchTest : public ::testing::TestWithParam<bool> {
protected:
    // True stands for ShadowCastingOff, false for ReceiveShadowOff. The choice of component, the
    // flag examined and the case name all follow this one parameter.
    bool CastSwitch() const { return GetParam(); }
    /// What the switch touches: `castShadows` or `receiveShadows` of a renderer.
    bool Flag(const MeshRenderer& r) const { return CastSwitch() ? r.CastShadows() : r.ReceiveShadows(); }
};

TEST_P(ShadowSwitchTest, SwitchesOffTheRenderersActiveInTheSubtreeAtStartOnly) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode& root = scene.CreateNode("Decor");
    MeshRenderer& own = root.AddComponent<MeshRenderer>();
    // Two levels below the root, so a switch that looked at direct children alone would miss it.
    MeshRenderer& deep = scene.CreateNode("Leaf", &scene.CreateNode("Branch", &root)).AddComponent<MeshRenderer>();
    SceneNode& hiddenNode = scene.CreateNode("Hidden", &root);
    hiddenNode.SetActive(false);
    MeshRenderer& hidden = hiddenNode.AddComponent<MeshRenderer>();
    MeshRenderer& disabled = scene.CreateNode("Disabled", &root).AddComponent<MeshRenderer>();
    // Here the node is active but the renderer is not, the counterpart of the hidden node above,
    // whose renderer is enabled on an inactive node. Both must keep their shadows.
    disabled.SetEnabled(false);
    MeshRenderer& outside = scene.CreateNode("Outside").AddComponent<MeshRenderer>();
    if (CastSwitch()) {
        root.AddComponent<ShadowCastingOff>();
    } else {
        root.AddComponent<ReceiveShadowOff>();
    }
    // The switch does its work in this frame. What is added or shown afterwards, followed by a
    // second frame, proves that it does not look again.
    runtime.Frame(kFrame);
    MeshRenderer& later = scene.CreateNode("Later", &root).AddComponent<MeshRenderer>();
    hiddenNode.SetActive(true);
    runtime.Frame(kFrame);

    EXPECT_FALSE(Flag(own));
    EXPECT_FALSE(Flag(deep));
    EXPECT_TRUE(Flag(hidden));
    EXPECT_TRUE(Flag(disabled));
    EXPECT_TRUE(Flag(outside));
    EXPECT_TRUE(Flag(later));
    // The other flag is left alone.
    EXPECT_TRUE(CastSwitch() ? own.ReceiveShadows() : own.CastShadows());
}

INSTANTIATE_TEST_SUITE_P(Switches, ShadowSwitchTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Must match the component the test adds for the same value, or a
                             // failure would be reported under the other switch's name.
                             return info.param ? std::string("ShadowCastingOff") : std::string("ReceiveShadowOff");
                         });

// --- editor markers

class GizmoTest : public ::testing::Test {
protected:
    GizmoTest() {
        SceneNode& parent = scene.CreateNode("Parent");
        parent.SetPosition({10, 0, 0});
        parent.SetLocalScale({3, 3, 3});  // the outline follows the node's own scale, not the world's
        node = &scene.CreateNode("Marker", &parent);
        // The parent's scale applies to this offset, so the node's world position is {10, 15, 0}.
        // The markers are centred there even though their size ignores the parent.
        node->SetLocalPosition({0, 5, 0});
        // Three different values, so a mix-up of axes shows. The cube's half sizes are 2, 1 and 3
        // and the sphere's radius is 2; with the parent's scale they would be three times as
        // large.
        node->SetLocalScale({4, 2, 6});
    }
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode* node = nullptr;
    std::vector<DebugLine> lines;
};

TEST_F(GizmoTest, MarkersDrawNothingOutsideTheDebugView) {
    node->AddComponent<GizmosCube>().DrawGizmos(lines);
    node->AddComponent<GizmosSphere>().DrawGizmos(lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(GizmoTest, TheCubeOutlinesABoxOfTheNodesLocalScaleInItsColour) {
    // The markers stay silent until this is on, as the test before shows with the same calls.
    runtime.Physics().SetDebugViewEnabled(true);
    GizmosCube& cube = node->AddComponent<GizmosCube>();
    EXPECT_FLOAT_EQ(cube.color.g, 235.0f / 255.0f);
    cube.DrawGizmos(lines);
    ASSERT_EQ(lines.size(), 12u);
    const Vec3 centre = node->Position();
    for (const DebugLine& line : lines) {
        for (Vec3 p : {line.from, line.to}) {
            const Vec3 d = p - centre;
            // Each end of a line must be a corner of the box, half the local scale away from the
            // centre on each axis.
            EXPECT_FLOAT_EQ(std::fabs(d.x), 2.0f);
            EXPECT_FLOAT_EQ(std::fabs(d.y), 1.0f);
            EXPECT_FLOAT_EQ(std::fabs(d.z), 3.0f);
        }
        const float length = Vec3::Distance(line.from, line.to);
        // An edge runs along one axis and so has one of the three full sizes. A line across the 4
        // by 2 face would be about 4.47 long and be caught.
        EXPECT_TRUE(length == 4.0f || length == 2.0f || length == 6.0f) << length;
        EXPECT_EQ(line.colour.b, cube.color.b);
    }
}

TEST_F(GizmoTest, TheDebugViewGathersTheColliderLinesAndEveryActiveMarker) {
    // With the debug view still off, this must add nothing; it also confirms that lines is empty
    // before the real count.
    OrvekGames::GamePlay::GizmoLines::Collect(runtime, lines);
    EXPECT_TRUE(lines.empty());
    node->AddComponent<GizmosCube>();
    node->AddComponent<GizmosSphere>();
    SceneNode& hidden = scene.CreateNode("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<GizmosCube>();
    // Gives the physics something to draw, so the total below covers both sources.
    scene.CreateNode("Wall").AddComponent<BoxCollider>();
    runtime.Physics().SetDebugViewEnabled(true);
    runtime.Frame(kFrame);
    OrvekGames::GamePlay::GizmoLines::Collect(runtime, lines);
    // The collider lines are counted separately, so the test does not depend on how many the
    // physics draws for a box.
    std::vector<DebugLine> physicsOnly;
    runtime.Physics().FillDebugLines(physicsOnly);
    EXPECT_FALSE(physicsOnly.empty());
    // Twelve edges for the cube and three times kSegments for the sphere. The cube on the inactive
    // node would add another twelve if it were gathered.
    EXPECT_EQ(lines.size(), physicsOnly.size() + 12 + 3 * GizmosSphere::kSegments);
}

TEST_F(GizmoTest, TheSphereHasARadiusOfHalfTheLocalXScale) {
    runtime.Physics().SetDebugViewEnabled(true);
    GizmosSphere& sphere = node->AddComponent<GizmosSphere>();
    EXPECT_EQ(sphere.color.r, 1.0f);
    EXPECT_EQ(sphere.color.g, 0.0f);
    sphere.DrawGizmos(lines);
    ASSERT_FALSE(lines.empty());
    for (const DebugLine& line : lines) {
        // Half of the local x scale of 4. Using y would give 1, using z would give 3, and the
        // world scale would give 6.
        EXPECT_NEAR(Vec3::Distance(line.from, node->Position()), 2.0f, 1e-4f);
        EXPECT_NEAR(Vec3::Distance(line.to, node->Position()), 2.0f, 1e-4f);
    }
}

}  // namespace
