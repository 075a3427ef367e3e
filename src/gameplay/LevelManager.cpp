#include "gameplay/LevelManager.h"

#include <utility>

#include "data/LevelData.h"
#include "gameplay/FriendManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/AssetChecker.h"
#include "tutorial/StartTutorialHelper.h"

namespace OrvekGames::GamePlay {

namespace {

// The engine creates a parent's components before its children become active, so activity is read from
// the nodes' own flags: a friend under a switched-off node does not count.
FriendManager* FirstFriendBelow(const Engine::SceneNode& node) {
    for (Engine::SceneNode* child : node.Children()) {
        if (!child->IsAlive() || !child->ActiveSelf()) continue;
        if (FriendManager* found = child->GetComponent<FriendManager>()) return found;
        if (FriendManager* found = FirstFriendBelow(*child)) return found;
    }
    return nullptr;
}

}  // namespace

Tutorial::StartTutorialHelper* LevelManager::GetTutorialHelper() const { return tutorialHelper.Get(); }

FriendManager* LevelManager::GetFriendManager() const { return friendManager.Get(); }

void LevelManager::OnCreate() { friendManager = FirstFriendBelow(Node()); }

void LevelManager::SetLevelData(std::shared_ptr<Data::LevelData> data) { levelData = std::move(data); }

void LevelManager::DescribeFields(Engine::TypeBuilder<LevelManager>& t) {
    t.Field("tutorialHelper", &LevelManager::tutorialHelper)
        .Field("cameraPivot", &LevelManager::cameraPivot)
        .Field("backIndex", &LevelManager::backIndex);
}

JELLY_COMPONENT(LevelManager, "LevelManager");

// A room file without its level root would load and then play nothing.
static const bool kRoomsNeedALevelRoot = [] {
    Engine::AssetChecker::RequireRootComponent("Levels", "LevelManager");
    return true;
}();

}  // namespace OrvekGames::GamePlay
