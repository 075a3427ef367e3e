#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Engine {

/// A set of layers (bit i stands for layer i), as raycasts and shot masks take them.
/// Content files write it as a list of layer names (["Solid", "Movable"]) or a number.
struct LayerMask {
    uint32_t bits = 0;

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask None() { return {0u}; }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.bits == b.bits; }
};

/// The game's named layers, one table for the whole engine. Nodes carry a layer index; masks
/// are built from names once, at load, never in the frame.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    /// The layer index of a name, or −1 for a name nobody declared.
    static int NameToLayer(const std::string& name);
    /// The name of a layer, or "" for an unnamed index.
    static const std::string& LayerToName(int layer);
    /// A mask of the named layers; unknown names are left out (check them at load with NameToLayer).
    static LayerMask MaskOf(std::initializer_list<const char*> names);
    /// Every layer but IgnoreRaycast: what a ray sees when no mask is given.
    static constexpr LayerMask DefaultRaycastMask() { return {~(1u << kIgnoreRaycast)}; }
};

}  // namespace Engine
