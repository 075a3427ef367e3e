#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/reflect/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

namespace OrvekGames::Ghost {

/// Where a replayed toy went, frame by frame, and what it looked like: the drawn pieces of its skin
/// (body, hands, legs, hair) with their meshes and materials, the rings of its two arm tubes, and the
/// presses of the finger that moved it. Every frame is stamped with the room's clock (seconds since
/// PLAY), so a ghost is shown in step with the room being played. The frames live in buffers sized
/// once, before the replay; reading them allocates nothing.
class GhostPath {
public:
    /// A piece of the toy drawn with one mesh renderer: its mesh, and the procedural shape that
    /// mesh was built from (None for a mesh made in code).
    struct Part {
        std::shared_ptr<const Engine::Mesh> mesh;
        std::vector<Engine::Asset<Engine::Material>> materials;
        Engine::PrimitiveKind primitive = Engine::PrimitiveKind::None;
        Engine::PrimitiveShape shape;
    };
    /// An arm's tube: its triangles as built, and which of its vertices go round each ring (with the
    /// sine and cosine of their angle about the ring's up axis).
    struct Arm {
        std::shared_ptr<const Engine::Mesh> tube;
        std::vector<Engine::Asset<Engine::Material>> materials;
        std::vector<std::vector<int32_t>> ringVertices;
        std::vector<std::vector<float>> ringSines;
        std::vector<std::vector<float>> ringCosines;
    };
    /// A piece's world pose in one frame.
    struct Pose {
        Engine::Vec3 position;
        Engine::Quat rotation;
        Engine::Vec3 scale;
    };
    /// A ring of an arm's tube in one frame: its centre, its turn (up along the arm) and its radius.
    struct Ring {
        Engine::Vec3 centre;
        Engine::Quat rotation;
        float radius = 0.0f;
    };
    /// A press of the finger, in the pixels of `screen` of the input that was replayed.
    struct Drag {
        float downTime = 0.0f;  // the room's clock when the finger went down
        float upTime = 0.0f;    // and when it lifted
        Engine::Vec2 from;
        Engine::Vec2 to;
    };

    void AddPart(Part part) { parts.push_back(std::move(part)); }
    void AddArm(Arm arm) { arms.push_back(std::move(arm)); }
    void AddDrag(const Drag& drag) { drags.push_back(drag); }
    void SetScreen(Engine::Vec2 size) { screen = size; }
    /// Sizes the frame buffers for `frames` frames of the parts and arms added so far.
    void Reserve(size_t frames);
    /// Starts a frame at `roomTime`; false (and nothing kept) when the buffers are full.
    bool BeginFrame(float roomTime);
    Pose& PartPose(size_t part) { return poses[(frameCount - 1) * parts.size() + part]; }
    Ring& ArmRing(size_t arm, size_t ring) { return rings[(frameCount - 1) * ringsPerFrame + ringStart[arm] + ring]; }

    size_t FrameCount() const { return frameCount; }
    size_t Capacity() const { return times.size(); }
    float TimeOf(size_t frame) const { return times[frame]; }
    /// The last frame stamped at or before `roomTime` (the first when none is).
    size_t FrameAt(float roomTime) const;
    const std::vector<Part>& Parts() const { return parts; }
    const std::vector<Arm>& Arms() const { return arms; }
    const std::vector<Drag>& Drags() const { return drags; }
    Engine::Vec2 Screen() const { return screen; }
    const Pose& PoseOf(size_t frame, size_t part) const { return poses[frame * parts.size() + part]; }
    const Ring& RingOf(size_t frame, size_t arm, size_t ring) const {
        return rings[frame * ringsPerFrame + ringStart[arm] + ring];
    }

private:
    std::vector<Part> parts;
    std::vector<Arm> arms;
    std::vector<Drag> drags;
    Engine::Vec2 screen;
    std::vector<size_t> ringStart;  // the first ring of each arm within a frame
    size_t ringsPerFrame = 0;
    std::vector<float> times;
    std::vector<Pose> poses;
    std::vector<Ring> rings;
    size_t frameCount = 0;
};

}  // namespace OrvekGames::Ghost
