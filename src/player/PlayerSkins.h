#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Player {

/// The hand and leg models of one skin.
struct LegsHandsComplect {
    Engine::Ref<Engine::SceneNode> LHand;
    Engine::Ref<Engine::SceneNode> RHand;
    Engine::Ref<Engine::SceneNode> LLeg;
    Engine::Ref<Engine::SceneNode> RLeg;

    static void DescribeFields(Engine::TypeBuilder<LegsHandsComplect>& t);
};

/// One skin of the character: its body model, the material of its arm tubes and hair, and its hands and legs.
struct PlayerSkins {
    Engine::Ref<Engine::SceneNode> bodySkin;
    Engine::Asset<Engine::Material> jellyMaterial;
    LegsHandsComplect handAndLegs;

    static void DescribeFields(Engine::TypeBuilder<PlayerSkins>& t);
};

/// The kinematic flag a body had before the character was held still.
struct BodySettings {
    bool isKinematic = false;

    static void DescribeFields(Engine::TypeBuilder<BodySettings>& t);
};

/// The materials of one renderer, in slot order, as they were before a freeze or fire.
struct PlayerMaterialsData {
    std::vector<Engine::Asset<Engine::Material>> materials;

    static void DescribeFields(Engine::TypeBuilder<PlayerMaterialsData>& t);
};

}  // namespace OrvekGames::Player
