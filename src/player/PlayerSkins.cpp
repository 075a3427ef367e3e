/*
 * Names the fields of the skin and saved-state structs for the type builder, pairing each string
 * with its member pointer. PlayerSkins lists a LegsHandsComplect as one of its own fields, so the
 * limb models are described as a nested part of the skin.
 */
#include "player/PlayerSkins.h"

namespace OrvekGames::Player {

void LegsHandsComplect::DescribeFields(Engine::TypeBuilder<LegsHandsComplect>& t) {
    t.Field("LHand", &LegsHandsComplect::LHand)
        .Field("RHand", &LegsHandsComplect::RHand)
        .Field("LLeg", &LegsHandsComplect::LLeg)
        .Field("RLeg", &LegsHandsComplect::RLeg);
}

void PlayerSkins::DescribeFields(Engine::TypeBuilder<PlayerSkins>& t) {
    t.Field("bodySkin", &PlayerSkins::bodySkin)
        .Field("jellyMaterial", &PlayerSkins::jellyMaterial)
        .Field("handAndLegs", &PlayerSkins::handAndLegs);
}

void BodySettings::DescribeFields(Engine::TypeBuilder<BodySettings>& t) {
    t.Field("isKinematic", &BodySettings::isKinematic);
}

void PlayerMaterialsData::DescribeFields(Engine::TypeBuilder<PlayerMaterialsData>& t) {
    t.Field("materials", &PlayerMaterialsData::materials);
}

}  // namespace OrvekGames::Player
