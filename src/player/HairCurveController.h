#pragma once

#include <vector>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "player/RoadAnimationCurve.h"

namespace OrvekGames::Player {

/// Lays a chain of bones (a hair tuft, an ear) along a smooth curve through its control nodes every
/// frame. The control nodes and the bones share this component's node as their parent space.
class HairCurveController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneNode>> nodes;  // control nodes, set in the editor
    std::vector<Engine::Ref<Engine::SceneNode>> bones;  // bones laid along the curve, set in the editor

    static void DescribeFields(Engine::TypeBuilder<HairCurveController>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    RoadAnimationCurve curve;
};

}  // namespace OrvekGames::Player
