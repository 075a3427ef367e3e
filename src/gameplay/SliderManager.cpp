#include "gameplay/SliderManager.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

void SliderManager::DescribeFields(Engine::TypeBuilder<SliderManager>& t) {
    t.MostPerFile(64)  // a room's load and step grow with their number
        .Field("body", &SliderManager::body)
        .Field("limitPoint", &SliderManager::limitPoint);
}

void SliderManager::OnFixedStep() {
    Engine::RigidBody* slider = body.Get();
    const Engine::SceneNode* limit = limitPoint.Get();
    if (!slider || !limit) return;
    Engine::SceneNode& node = slider->Node();
    if (node.LocalPosition().y >= limit->LocalPosition().y) return;
    node.SetLocalPosition(limit->LocalPosition());
    // Put back on its limit the block rests there: keeping the speed it sank with would carry it
    // below the limit again in this very step, further every step while something pulls it down.
    if (!slider->IsKinematic()) slider->SetLinearVelocity(Engine::Vec3::Zero());
}

JELLY_COMPONENT(SliderManager, "SliderManager");

}  // namespace OrvekGames::GamePlay
