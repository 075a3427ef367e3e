#pragma once

#include <memory>
#include <string>

#include "data/PlayerData.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"

namespace Engine {
class Runtime;
}
namespace OrvekGames::GamePlay {
class LevelManager;
}

namespace OrvekGames::Player {

class PlayerManager;

/// A room and the character, set up to swing about without the game flow, screens or saves: the way
/// to try the controls in a bare room. The character stands at the room's "PlayerStart" node and is
/// under control at once; the camera starts gliding in from the room's pivot. Either opened from a
/// room file (`--room-file`), or placed in a scene file with its fields, which it opens at start.
class PlayerTestRoom : public Engine::Component {
public:
    static constexpr const char* kCharacterPath = "Characters/Player";
    static constexpr float kHealth = 3.0f;

    Engine::Asset<Engine::Template> roomTemplate;       // the room to open at start (content)
    Engine::Asset<Engine::Template> characterTemplate;  // the character; Characters/Player when unset
    int32_t skinNumber = 0;

    /// Loads the room file at `roomFilePath` (a file path, not a resource path) and the character into
    /// the runtime's scene and starts control. Null with a message naming the file when either is
    /// missing or broken; nothing is left in the scene then.
    static PlayerTestRoom* Open(Engine::Runtime& runtime, const std::string& roomFilePath, std::string& error,
                                int32_t skinNumber = 0);

    PlayerManager* GetPlayer() const { return player.Get(); }
    GamePlay::LevelManager* GetRoom() const { return room.Get(); }
    /// The node the character pulls: where a swing has taken it.
    Engine::SceneNode* GetBody() const { return body.Get(); }
    /// The room's "Goal" node, if it has one.
    Engine::SceneNode* GetGoal() const { return goal.Get(); }

    static void DescribeFields(Engine::TypeBuilder<PlayerTestRoom>& t);

protected:
    void OnStart() override;

private:
    /// Instantiates both templates and starts control; false with the reason when they do not fit.
    bool Build(const Engine::Template& roomSource, const Engine::Template& characterSource, std::string& error);

    Data::PlayerData profile;
    Engine::Ref<PlayerManager> player;
    Engine::Ref<GamePlay::LevelManager> room;
    Engine::Ref<Engine::SceneNode> body;
    Engine::Ref<Engine::SceneNode> goal;
};

}  // namespace OrvekGames::Player
