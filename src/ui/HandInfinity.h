#pragma once

#include "platform/math/Vec2.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace OrvekGames::UI {

/// The hint picture shown when play starts; it switches its own node off at the first press on the
/// game (a press the UI takes does not count). Given a drag, its picture shows that drag over and
/// over.
class HandInfinity : public Engine::Component {
public:
    static constexpr float kSlideLength = 70.0f;  // layout units of one shown drag
    static constexpr float kSlideTime = 1.2f;     // seconds of one shown drag

    Engine::Ref<Engine::RectTransform> picture;  // optional: the hand that slides

    /// Shows `screenDirection` (a unit drag on screen, y up) until the hint goes; zero shows none.
    void Slide(Engine::Vec2 screenDirection);

    static void DescribeFields(Engine::TypeBuilder<HandInfinity>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Engine::Vec2 rest;  // the picture's place as laid out
    Engine::Vec2 slide;
    float slideTimer = 0.0f;
};

}  // namespace OrvekGames::UI
