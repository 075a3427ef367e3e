#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/object/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneNode.h"

namespace Engine {
class Scene;
}

namespace OrvekGames::Ghost {

class GhostPath;

/// A recorded toy drawn in the room: a see-through copy of each drawn piece of its skin and of its two
/// arm tubes, each a plain node with a mesh renderer and nothing else, so it casts no shadow and
/// nothing collides with it or feels it. ShowAt poses the copy as the recording was at a moment of
/// the room's clock; it allocates nothing.
class GhostPuppet {
public:
    static constexpr float kOpacity = 0.55f;
    static constexpr float kPaleness = 0.5f;  // how far every colour goes toward the ghost's tint
    static constexpr Engine::Rgba kTint = {0.55f, 0.72f, 1.0f, 1.0f};
    /// A see-through toy needs less of the curve than the solid one: its round pieces are drawn with
    /// this share of their divisions (never fewer than the floor below).
    static constexpr float kDivisionShare = 0.5f;
    static constexpr int kFewestDivisions = 6;

    /// Builds the copy under a new node of `scene` named `name`, posed as the path's first frame.
    GhostPuppet(Engine::Scene& scene, std::shared_ptr<const GhostPath> path, const char* name);

    /// Poses the copy as the recording was at `roomTime` seconds after PLAY (frozen at its last frame
    /// once the recording has ended). Returns the frame shown.
    size_t ShowAt(float roomTime);
    void SetVisible(bool visible);
    bool Visible() const;
    /// The piece the camera may follow: the first one of the toy's body (null when there is none).
    Engine::SceneNode* Body() const { return parts.empty() ? nullptr : parts.front().Get(); }
    /// The copy's root (null once the scene has gone).
    Engine::SceneNode* Root() const { return root.Get(); }
    const GhostPath& Path() const { return *path; }

private:
    void ShowFrame(size_t frame);

    std::shared_ptr<const GhostPath> path;
    Engine::Ref<Engine::SceneNode> root;
    std::vector<Engine::Ref<Engine::SceneNode>> parts;
    std::vector<std::shared_ptr<Engine::Mesh>> tubes;
    size_t shownFrame = static_cast<size_t>(-1);
};

}  // namespace OrvekGames::Ghost
