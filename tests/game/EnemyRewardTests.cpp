// Kills in the whole game flow: a room with two real enemies, one worn down by an arm tip through
// the physics world, won: the tally and the saved coins hold exactly one enemy's pay.

#include <fstream>
#include <string>

#include "GameFlowFixture.h"
#include "gameplay/EnemyManager.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PrefStore.h"

namespace OrvekGames::Testing {
namespace {

// Each enemy as the enemy template builds it: a kinematic root carrying the trigger, patrolling
// slowly between two points. A grab point (an arm tip's marker) sits in the first one.
const char* kTwoEnemyRoom = R"({ "version": 1, "root": { "name": "Room_01",
  "components": [ { "type": "LevelManager", "cameraPivot": "Pivot" } ],
  "children": [
    { "name": "Pivot" },
    { "name": "A1", "position": [0, 0, 0] }, { "name": "A2", "position": [0.5, 0, 0] },
    { "name": "B1", "position": [60, 0, 0] }, { "name": "B2", "position": [60.5, 0, 0] },
    { "name": "EnemyA", "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "isTrigger": true, "size": [6, 6, 6] },
        { "type": "EnemyManager", "startHealth": 0.5, "moveSpeed": 0.01, "body": "EnemyA", "point1": "A1", "point2": "A2" } ] },
    { "name": "EnemyB", "position": [60, 0, 0], "components": [
        { "type": "RigidBody", "isKinematic": true, "useGravity": false },
        { "type": "BoxCollider", "isTrigger": true, "size": [6, 6, 6] },
        { "type": "EnemyManager", "startHealth": 0.5, "moveSpeed": 0.01, "body": "EnemyB", "point1": "B1", "point2": "B2" } ] },
    { "name": "Tip", "layer": "ArmTip", "position": [0, 1, 0], "components": [ { "type": "PointFollower" } ] },
    { "name": "Friend", "position": [0, 300, 0], "components": [ { "type": "FriendManager" } ] } ] } })";

class EnemyRewardTest : public GameFlowTest {
protected:
    void WriteRoom() {
        std::ofstream(folder + "/Levels/Room_01.json") << kTwoEnemyRoom;
    }
};

TEST_F(EnemyRewardTest, ARoomWonAfterOneOfItsTwoEnemiesFellPaysExactlyOneEnemy) {
    Prepare();
    WriteRoom();
    Boot();
    int deaths = 0;
    for (GamePlay::EnemyManager* enemy : Runtime().GetScene().FindComponentsOfType<GamePlay::EnemyManager>()) {
        enemy->OnDestroyed.Subscribe([&deaths] { ++deaths; });
    }
    Frames(90);  // the tip drains enemy A in half a second
    EXPECT_EQ(deaths, 1);
    const int32_t coinsBefore = Profile().coins;
    Win();

    const GamePlay::LevelResult& result = Result();
    EXPECT_EQ(result.killedEnemies, 1);
    const int32_t timeBonus = result.gameTime > 0 ? 1000 / result.gameTime : 1000;
    EXPECT_EQ(result.coins, 50 + 1 * 10 + timeBonus) << "the pass, one enemy and the time bonus";
    EXPECT_EQ(Profile().coins, coinsBefore + result.coins);
    const std::string saved = Prefs().GetString("PlayerData");
    EXPECT_NE(saved.find("\"coins\":" + std::to_string(coinsBefore + result.coins) + ","), std::string::npos) << saved;
}

}  // namespace
}  // namespace OrvekGames::Testing
