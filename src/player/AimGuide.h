#pragma once

#include <vector>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"

namespace OrvekGames::Player {

/// The aim guide: while the finger aims (the input's aim-on-release mode), a dotted line runs from
/// the shoulder of every arm that would shoot to the point its shot would take, as the controller
/// itself decides it. A hint can also show the lines for a direction of its own (`Demonstrate`).
/// The dots are made once; each frame only places them.
class AimGuide : public Engine::Component {
public:
    static constexpr int kDotsPerArm = 24;
    static constexpr float kDotSpacing = 5.0f;  // world units between two dots of a line

    Engine::Ref<PlayerController> controller;      // set in the editor
    Engine::Ref<PlayerInputManager> inputManager;  // set in the editor
    Engine::Asset<Engine::Template> dotTemplate;   // one dot of a line, set in the editor

    /// Shows the lines for `delta` (a drag direction as the input raises it) until `StopDemonstrating`,
    /// whether or not the guide is switched on.
    void Demonstrate(Engine::Vec2 delta);
    void StopDemonstrating() { demonstrating = false; }
    /// Dots shown now (the tests read where the lines end).
    int ShownDots() const { return shownDots; }
    /// Where the line of the arm at `armIndex` ends now; false when that arm shows none.
    bool LineEnd(size_t armIndex, Engine::Vec3& end) const;

    static void DescribeFields(Engine::TypeBuilder<AimGuide>& t);

protected:
    void OnStart() override;
    void OnAfterFrame() override;

private:
    /// The direction shown this frame, or false when no line shows.
    bool ShownDirection(Engine::Vec2& delta) const;
    int PlaceLine(size_t armIndex, Engine::Vec3 from, Engine::Vec3 to, int firstDot);

    std::vector<Engine::Ref<Engine::SceneNode>> dots;
    std::vector<Engine::Vec3> lineEnds;
    std::vector<bool> lineShown;
    bool demonstrating = false;
    Engine::Vec2 demoDelta;
    int shownDots = 0;
};

}  // namespace OrvekGames::Player
