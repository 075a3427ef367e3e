/*
 * Translates between layer names and indices through one fixed table, where a name's position is
 * its index. Masks are built by looking up each name and setting the bit of that index.
 */
#include "platform/object/Layers.h"

#include <array>

namespace Engine {

namespace {

// The game's layers. Keep indices stable: content files and saved masks refer to them.
const std::array<std::string, Layers::kCount>& LayerNames() {
    static const std::array<std::string, Layers::kCount> names = {
        "Default", "Other", "IgnoreRaycast", "UI", "Player", "ArmTip", "Solid", "Movable",
        "Trigger", "Enemy", "Mine", "Pickup", "Ragdoll", "Decor", "Hazard", "",
        "", "", "", "", "", "", "", "",
        "", "", "", "", "", "", "", ""};
    return names;
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Every out-of-range index shares this static string, so the returned reference stays valid
    // after the call.
    static const std::string kNone;
    if (layer < 0 || layer >= kCount) return kNone;
    return LayerNames()[static_cast<size_t>(layer)];
}

LayerMask Layers::MaskOf(std::initializer_list<const char*> names) {
    LayerMask mask;
    for (const char* name : names) {
        const int layer = NameToLayer(name);
        // Solid is 6 and Movable is 7, so asking for both gives 0x40 | 0x80 = 0xC0. An unknown
        // name must be skipped, since shifting by −1 is undefined.
        if (layer >= 0) mask.bits |= 1u << layer;
    }
    return mask;
}

}  // namespace Engine
