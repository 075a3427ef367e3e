// Buttons, gates, levers and fluid: a button pressed once by a real shot, a gate's lamps and its
// swing once every button is pressed, a lever on a real hinge pulled past its tilt, and the fluid
// that drains when its lever opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PlayerRig.h"
#include "gameplay/ButtonManager.h"
#include "gameplay/FluidManager.h"
#include "gameplay/GatesManager.h"
#include "gameplay/LeverManager.h"
#include "platform/physics/HingeJoint.h"
#include "player/PriJellyObject.h"
#include "support/CaseNames.h"

namespace PlayerTesting {
namespace {

using OrvekGames::GamePlay::ButtonManager;
using OrvekGames::GamePlay::FluidManager;
using OrvekGames::GamePlay::GatesManager;
using OrvekGames::GamePlay::LeverManager;

// Exercises buttons, gates, levers and draining fluid on a live runtime, with a one-armed player
// rig rebuilt for each test. The fixture's helpers build the props in a scene; tests then act
// through a drag, a direct click or a forced tilt, run frames and read the managers' state.
// Control flows through events and references: a button press reaches the gate that lists the
// button, and a lever's opening reaches the fluid that refers to it. Gates, levers and fluids are
// assembled on inactive nodes and switched on only when wired, an order new tests should keep.
class MechanismTest : public ::testing::Test {
protected:
    MechanismTest() : rig(runtime) {
        arm = rig.AddArm("R", {1, 0, 0});
        rig.AddControllerAndWake();
        arm.jelly->Init({});
        rig.controller->StartControl();
        rig.Frames(1);
    }

    ButtonManager& AddButton(Vec3 at, const std::string& name) {
        BoxCollider& box = rig.Wall(at, {2, 6, 6}, name);
        box.Node().AddComponent<PriJellyObject>();
        SceneNode& red = rig.scene.CreateNode("Red", &box.Node());
        SceneNode& green = rig.scene.CreateNode("Green", &box.Node());
        ButtonManager& button = box.Node().AddComponent<ButtonManager>();
        button.red = red;
        button.green = green;
        return button;
    }

    /// A gate over `buttons`, each with its lamp; the gate's pivot starts at `startAngle`.
    GatesManager& AddGate(const std::vector<ButtonManager*>& buttons, float startAngle = 0) {
        // The node stays inactive until the pivot and every lamp-button pair are in place, so
        // whatever the gate does on activation finds the full list. The gate keeps references to
        // the buttons, which must therefore be created first.
        SceneNode& gateNode = rig.scene.CreateNode("Gate");
        gateNode.SetActive(false);
        SceneNode& pivot = rig.scene.CreateNode("Pivot", &gateNode);
        pivot.SetLocalEulerAngles({0, 0, startAngle});
        GatesManager& gate = gateNode.AddComponent<GatesManager>();
        gate.doorPivot = pivot;
        for (size_t i = 0; i < buttons.size(); ++i) {
            SceneNode& lamp = rig.scene.CreateNode("Lamp" + std::to_string(i), &gateNode);
            gate.doors.push_back({lamp, *buttons[i]});
        }
        gateNode.SetActive(true);
        return gate;
    }

    // Nodes placed since the last physics step are not yet where the physics scene has them.
    // Syncing first lets the shot made by this drag meet colliders at their present positions.
    void Drag(Vec2 direction) {
        runtime.Physics().SyncTransforms();
        rig.controller->OnControl(direction);
    }
    bool LampOn(const GatesManager& gate, size_t i) const { return gate.doors[i].light->ActiveSelf(); }
    float PivotAngle(const GatesManager& gate) const { return gate.doorPivot->LocalEulerAngles().z; }

    Runtime runtime;
    PlayerRig rig;
    RigArm arm;
};

TEST_F(MechanismTest, AShotPressesAButtonOnceAndThePressedButtonStopsDrawingShots) {
    ButtonManager& button = AddButton({0, 40, 0}, "Button");
    BoxCollider& far = rig.Wall({70, 0, 0}, {2, 10, 10}, "Far");
    int clicks = 0;
    button.OnClicked.Subscribe([&] { ++clicks; });
    Drag({1, 0});  // the far wall ahead is farther, but the button is a priority target
    EXPECT_EQ(arm.jelly->ConnectedCollider(), button.Node().GetComponent<Collider>());
    EXPECT_TRUE(button.IsClicked());
    rig.Frames(2);
    EXPECT_FALSE(button.red->ActiveSelf());
    EXPECT_TRUE(button.green->ActiveSelf());
    button.Click();  // pressed already
    EXPECT_EQ(clicks, 1);
    // Frees the arm from the button so that the same drag can make a second shot. This time it
    // reaches the wall, which shows that a pressed button no longer takes priority.
    arm.jelly->RessetFollower();
    Drag({1, 0});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), &far);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.red->ActiveSelf());  // and it keeps its pressed look
}

// Entries are indices 0 to 2 into the test's three buttons. Each index must appear at least once,
// and the last entry must be the third new press, because the test expects a closed gate before
// every step.
struct GateCase {
    const char* name;
    std::vector<int> order;  // buttons pressed, with repeats
};

class GateOrderTest : public MechanismTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateOrderTest, LampsLightOneByOneAndTheGateOpensOnTheLastNewPress) {
    ButtonManager& a = AddButton({0, 40, 0}, "A");
    ButtonManager& b = AddButton({0, 50, 0}, "B");
    ButtonManager& c = AddButton({0, 60, 0}, "C");
    GatesManager& gate = AddGate({&a, &b, &c});
    std::vector<ButtonManager*> buttons = {&a, &b, &c};
    std::vector<bool> pressed(3, false);
    for (size_t step = 0; step < GetParam().order.size(); ++step) {
        const int i = GetParam().order[step];
        // Worked out before the press is recorded: this step opens the gate if its button is new
        // and two others are already down. For {1, 1, 0, 0, 2}, steps 0 to 3 give false; at step 4
        // button 2 is new and the count is 2, so it gives true.
        const bool last = !pressed[static_cast<size_t>(i)] &&
                          std::count(pressed.begin(), pressed.end(), true) == 2;
        EXPECT_FALSE(gate.IsOpening()) << "step " << step;
        buttons[static_cast<size_t>(i)]->Click();
        pressed[static_cast<size_t>(i)] = true;
        for (size_t l = 0; l < 3; ++l) EXPECT_EQ(LampOn(gate, l), pressed[l]) << "step " << step << " lamp " << l;
        EXPECT_EQ(gate.IsOpening(), last || std::count(pressed.begin(), pressed.end(), true) == 3);
    }
    // Counts distinct buttons, not clicks: the order with repeats clicks five times and still ends
    // at 3.
    EXPECT_EQ(gate.openedCount, 3);
}

INSTANTIATE_TEST_SUITE_P(Orders, GateOrderTest,
                         ::testing::Values(GateCase{"InOrder", {0, 1, 2}}, GateCase{"Backwards", {2, 1, 0}},
                                           GateCase{"WithARepeat", {1, 1, 0, 0, 2}}),
                         TestSupport::ByName());

TEST_F(MechanismTest, AGateSwingsLinearlyFromWhereItStandsToItsAngleInItsTime) {
    ButtonManager& a = AddButton({0, 40, 0}, "A");
    GatesManager& gate = AddGate({&a}, 350);
    a.Click();
    rig.Frames(45);                                                // half of 1.5 s
    // The midpoint is 350 - 130 = 220. At 260 degrees in 1.5 s the pivot turns about 2.9 degrees a
    // frame, so the tolerance of 3 allows for being one frame off.
    EXPECT_NEAR(PivotAngle(gate), 350 + (90 - 350) * 0.5f, 3.0f);  // down through 220, not up through 40
    // Brings the total to 105 frames, or 1.75 s, past the end of the swing, so the angle must now
    // be exact and must not overshoot.
    rig.Frames(60);
    EXPECT_NEAR(PivotAngle(gate), 90.0f, 1e-3f);
}

/// A lever standing on a hinge about z, turned by a push at its top.
class LeverTest : public MechanismTest {
protected:
    LeverManager& AddLever(bool withHint) {
        SceneNode& node = rig.scene.CreateNode("Lever");
        node.SetActive(false);
        node.SetLayer(Layers::NameToLayer("Movable"));
        node.SetPosition({-60, 0, 0});
        lever = &node.AddComponent<RigidBody>();
        // With gravity on, a tilted lever would go on falling by itself, and the tests could not
        // tell that from the spring's pull.
        lever->SetUseGravity(false);
        BoxCollider& box = node.AddComponent<BoxCollider>();
        box.SetSize({2, 20, 2});
        // Half the height of 20, which puts the box's foot at the node's origin, so the lever
        // turns about its base.
        box.SetCenter({0, 10, 0});
        HingeJoint& hinge = node.AddComponent<HingeJoint>();
        hinge.SetAxis({0, 0, 1});
        SceneNode& mass = rig.scene.CreateNode("CenterOfMass", &node);
        mass.SetLocalPosition({0, 10, 0});
        LeverManager& manager = node.AddComponent<LeverManager>();
        manager.joint = hinge;
        manager.body = *lever;
        manager.centerOfMass = mass;
        if (withHint) manager.effect = rig.scene.CreateNode("Hint", &node);
        manager.OnOpened.Subscribe([this] { ++opened; });
        node.SetActive(true);
        rig.Frames(2);
        return manager;
    }
    /// Turns the lever by `degrees` (negative: toward its limit) and lets it be seen.
    void Tilt(float degrees) {
        // The angle is absolute, not added to the present one: Tilt(-15) followed by Tilt(-20)
        // leaves the lever at -20 before the frame runs. Clearing the spin keeps speed gained
        // earlier from carrying it further during that frame.
        lever->Node().SetRotation(Quat::Euler(0, 0, degrees));
        lever->SetAngularVelocity(Vec3::Zero());
        rig.Frames(1);
    }
    // Set by AddLever, which must run before Tilt. A second lever would replace it, while both
    // would add to the same opened count.
    RigidBody* lever = nullptr;
    int opened = 0;
};

TEST_F(LeverTest, PulledPastEighteenDegreesTheSpringDrivesItOpenAndItTellsOnce) {
    LeverManager& manager = AddLever(true);
    Tilt(-15);
    EXPECT_FALSE(manager.IsDriven());
    Tilt(-20);
    EXPECT_TRUE(manager.IsDriven());
    EXPECT_TRUE(manager.joint->UseSpring());
    EXPECT_FLOAT_EQ(manager.joint->Spring().targetPosition, -90.0f);
    rig.Frames(120);  // the spring alone takes it the rest of the way
    EXPECT_TRUE(manager.IsOpened());
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(manager.effect->ActiveSelf());
    EXPECT_FALSE(manager.Enabled());
    EXPECT_LT(manager.joint->Angle(), -41.0f);
    rig.Frames(60);
    EXPECT_EQ(opened, 1);
}

TEST_F(LeverTest, BetweenTheTwoTiltsItStaysDrivenAndStillChecks) {
    LeverManager& manager = AddLever(true);
    // Without limits the hinge cannot push the lever back from the angles this test forces on it.
    manager.joint->SetUseLimits(false);
    Tilt(-25);
    ASSERT_TRUE(manager.IsDriven());
    manager.joint->SetUseSpring(false);  // hold it between the two tilts
    // Each pass puts the lever back at -30 and gives the manager one more frame to look, so ten
    // checks in a row must leave it unopened.
    for (int i = 0; i < 10; ++i) Tilt(-30);
    EXPECT_FALSE(manager.IsOpened());
    EXPECT_TRUE(manager.Enabled());
    // The spring is still off, so reaching this angle is enough to open a driven lever.
    Tilt(-45);
    EXPECT_TRUE(manager.IsOpened());
}

TEST_F(LeverTest, ALeverWithoutAHintStillTellsThatItOpenedAndTheFluidDrains) {
    LeverManager& manager = AddLever(false);
    SceneNode& fluidNode = rig.scene.CreateNode("Fluid");
    fluidNode.SetActive(false);
    BoxCollider& goo = fluidNode.AddComponent<BoxCollider>();
    goo.SetTrigger(true);
    SceneNode& surface = rig.scene.CreateNode("Surface", &fluidNode);
    surface.SetLocalScale({40, 20, 10});
    FluidManager& fluid = fluidNode.AddComponent<FluidManager>();
    // Wired before the fluid's node is activated, so the fluid has its lever from the start.
    fluid.leverManager = manager;
    fluid.surface = surface;
    fluid.colliders.emplace_back(goo);
    fluidNode.SetActive(true);
    Tilt(-20);
    rig.Frames(120);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(fluid.IsDrained());
    EXPECT_FALSE(goo.Enabled());
    // Makes 210 frames since the tilt. A drain of 2 s takes 120 of them, which leaves the lever up
    // to 90 frames to open.
    rig.Frames(90);  // 2 s after it began
    EXPECT_FALSE(surface.ActiveSelf());
}

}  // namespace
}  // namespace PlayerTesting
