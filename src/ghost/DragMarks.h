#pragma once

#include "platform/math/Vec2.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace OrvekGames::Ghost {

class GhostPath;

/// Where the finger went for the line a ghost shows: while one of its drags is made, a ring sits
/// where the finger pressed and a dot follows the finger; after the release both stay a moment,
/// fading, then go. Two HUD pictures, moved and faded each frame; nothing is made or found then.
class DragMarks : public Engine::Component {
public:
    static constexpr float kLinger = 0.7f;  // seconds the marks stay after the release

    // Set in the editor.
    Engine::Ref<Engine::Image> pressMark;   // where the finger went down
    Engine::Ref<Engine::Image> fingerMark;  // where the finger is

    /// Marks the drags of `path` (its screen mapped onto this one as a replay maps it) from now on;
    /// null hides the marks for good.
    void Follow(const GhostPath* path);
    /// Shows the drag being made at `roomTime`, or the one just made, or nothing.
    void ShowAt(float roomTime);
    /// A mark is on screen.
    bool Showing() const;

    static void DescribeFields(Engine::TypeBuilder<DragMarks>& t);

protected:
    void OnCreate() override;

private:
    void Hide();
    void Place(Engine::Image* mark, Engine::Vec2 scriptPosition, float alpha);

    const GhostPath* path = nullptr;
    float pressAlpha = 1.0f;  // the pictures' own opacity, faded from
    float fingerAlpha = 1.0f;
};

}  // namespace OrvekGames::Ghost
