/*
 * Ranks, checks and replays a recorded run. Problem has to pass before ToScript is called, because
 * the conversion trusts every touch it is given; both work on the same touch list, whose order is
 * the order of play.
 */
#include "data/BestRunData.h"

#include "platform/input/InputScript.h"

namespace OrvekGames::Data {

void BestRunData::Touch::DescribeFields(Engine::TypeBuilder<Touch>& t) {
    t.Field("frame", &Touch::frame).Field("kind", &Touch::kind).Field("position", &Touch::position);
}

void BestRunData::DescribeFields(Engine::TypeBuilder<BestRunData>& t) {
    t.Field("stars", &BestRunData::stars)
        .Field("time", &BestRunData::time)
        .Field("skinNumber", &BestRunData::skinNumber)
        .Field("aimGuide", &BestRunData::aimGuide)
        .Field("screen", &BestRunData::screen)
        .Field("playTap", &BestRunData::playTap)
        .Field("touches", &BestRunData::touches);
}

bool BestRunData::Beats(const BestRunData& other) const {
    // Stars decide first and time only breaks a tie: 3 stars in 40 s beat 2 stars in 10 s. Equal
    // stars and equal time give false, so a run never beats its own copy.
    if (stars != other.stars) return stars > other.stars;
    return time < other.time;
}

std::string BestRunData::Problem() const {
    // Written as a negated >= so that a NaN size is refused too; a plain < test would let it
    // through.
    if (!(screen.x >= 1.0f && screen.y >= 1.0f)) return "screen: not a screen size";
    const auto onScreen = [this](Engine::Vec2 p) { return p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y; };
    if (!onScreen(playTap)) return "playTap: off the screen";
    int32_t lastFrame = 0;
    bool pressed = false;
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch& touch = touches[i];
        // Only a smaller frame counts as out of order, so touches may share one: frames 5, 5, 9
        // pass, while 5, 4 stops at the second.
        const std::string where = "touches[" + std::to_string(i) + "].";
        // Frame 1 is PLAY's release: the player's own touches come after it.
        if (touch.frame < 2 || touch.frame > Engine::InputScript::kMaxFrame || touch.frame < lastFrame) {
            return where + "frame: " + std::to_string(touch.frame) + " is out of order";
        }
        if (touch.kind != kDown && touch.kind != kMove && touch.kind != kUp) {
            return where + "kind: " + std::to_string(touch.kind) + " is not a kind";
        }
        if (!onScreen(touch.position)) return where + "position: off the screen";
        // With no finger down this refuses a move as well as a release; with one down it refuses
        // only a second press. A run may still end with the finger down.
        if ((touch.kind == kDown) == pressed) return where + "kind: a press and a release must take turns";
        if (touch.kind != kMove) pressed = touch.kind == kDown;
        lastFrame = touch.frame;
    }
    return {};
}

Engine::InputScript BestRunData::ToScript(double frameTime) const {
    using Type = Engine::InputScriptEvent::Type;
    Engine::InputScript script;
    script.frameTime = frameTime;
    script.screen = screen;
    script.Add({0, Type::Down, playTap, {}, 0});
    script.Add({1, Type::Up, playTap, {}, 0});
    for (const Touch& touch : touches) {
        // Any kind other than a press or a release becomes a move, so an unknown kind would go
        // unnoticed here.
        const Type type = touch.kind == kDown ? Type::Down : touch.kind == kUp ? Type::Up
                                                                               : Type::Move;
        script.Add({touch.frame, type, touch.position, {}, 0});
    }
    return script;
}

}  // namespace OrvekGames::Data
