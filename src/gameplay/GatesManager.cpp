/*
 * Opens a gate after as many button clicks as it has doors. Creation darkens the lamps and ties
 * each button to its index in doors; each click lights that lamp and raises the shared count, and
 * the click that completes the count starts the swing as a task.
 */
#include "gameplay/GatesManager.h"

#include <cmath>

#include "gameplay/ButtonManager.h"
#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

void DoorData::DescribeFields(Engine::TypeBuilder<DoorData>& t) {
    t.Field("light", &DoorData::light).Field("button", &DoorData::button);
}

void GatesManager::DescribeFields(Engine::TypeBuilder<GatesManager>& t) {
    t.MostPerFile(32)  // a room's load and step grow with their number
        .Field("doors", &GatesManager::doors)
        .Field("openTime", &GatesManager::openTime)
        .Range(0.01, 3600)
        .Field("openAngle", &GatesManager::openAngle)
        .Range(-360, 360)
        .Field("doorPivot", &GatesManager::doorPivot);
}

void GatesManager::OnCreate() {
    connections.clear();
    for (size_t i = 0; i < doors.size(); ++i) {
        if (Engine::SceneNode* lamp = doors[i].light.Get()) lamp->SetActive(false);
        if (ButtonManager* button = doors[i].button.Get()) {
            // The index is captured by value and used at click time, so doors must keep its order
            // and size after creation.
            connections.push_back(button->OnClicked.SubscribeScoped([this, i] { OnButtonClicked(i); }));
        }
    }
}

void GatesManager::OnButtonClicked(size_t door) {
    if (Engine::SceneNode* lamp = doors[door].light.Get()) lamp->SetActive(true);
    ++openedCount;
    if (openedCount == static_cast<int32_t>(doors.size())) openDoor = StartTask(OpenDoor());
}

// A plain linear sweep between the two numbers, not along the shorter arc: a pivot that starts at
// 350 degrees turns back through 260 degrees to reach 90.
Engine::TimedTask GatesManager::OpenDoor() {
    Engine::SceneNode* pivot = doorPivot.Get();
    if (!pivot) co_return;
    // fmod keeps the sign, so -90 stays -90 and the next line turns it into 270.
    float from = std::fmod(pivot->LocalEulerAngles().z, 360.0f);
    if (from < 0) from += 360.0f;
    float timer = 0.0f;
    while (timer < openTime) {
        if (!doorPivot) co_return;
        // From 0 to 90 over 1.5 seconds, a timer of 0.5 gives 30 degrees. The x and y angles are
        // set to zero.
        pivot->SetLocalEulerAngles({0, 0, from + (openAngle - from) * timer / openTime});
        timer += GetRuntime().Clock().DeltaTime();
        co_await Engine::EndOfFrame();
    }
    // The loop's last step falls short of the target, so the exact angle is set here.
    if (doorPivot) pivot->SetLocalEulerAngles({0, 0, openAngle});
}

JELLY_COMPONENT(GatesManager, "GatesManager");

}  // namespace OrvekGames::GamePlay
