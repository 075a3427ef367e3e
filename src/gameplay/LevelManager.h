#pragma once

#include <cstdint>
#include <memory>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Data {
class LevelData;
}
namespace OrvekGames::Tutorial {
class StartTutorialHelper;  // a tutorial component: named here, described in the source file
}

namespace OrvekGames::GamePlay {

class FriendManager;

/// The root of every room template: the room's camera pivot, its tutorial targets and its level record.
class LevelManager : public Engine::Component {
public:
    Engine::Ref<Tutorial::StartTutorialHelper> tutorialHelper;  // set in the editor
    Engine::Ref<Engine::SceneNode> cameraPivot;                 // set in the editor
    int32_t backIndex = 1;                                      // authored; rooms always load background 1

    Tutorial::StartTutorialHelper* GetTutorialHelper() const;
    Engine::SceneNode* GetCameraPivot() const { return cameraPivot.Get(); }
    int32_t GetBackIndex() const { return backIndex; }
    /// The friend found under the root when the room was created (null when it has none).
    FriendManager* GetFriendManager() const;

    /// The room's level record, as given by SetLevelData (null before).
    const std::shared_ptr<Data::LevelData>& GetLevelData() const { return levelData; }
    void SetLevelData(std::shared_ptr<Data::LevelData> data);

    static void DescribeFields(Engine::TypeBuilder<LevelManager>& t);

protected:
    void OnCreate() override;

private:
    Engine::Ref<FriendManager> friendManager;
    std::shared_ptr<Data::LevelData> levelData;
};

}  // namespace OrvekGames::GamePlay
