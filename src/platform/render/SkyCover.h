#pragma once

#include "platform/scene/Component.h"

namespace Engine {

/// Marks scenery that hides the whole sky (a backdrop with its own far wall or painted sky): while
/// one is active the renderer paints no sky, so no pixel pays for a sky nobody sees. The camera's
/// sky colours then only clear the picture. No content fields.
class SkyCover : public Component {
protected:
    // On the scene's list while alive, so the renderer finds it without a scan.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
