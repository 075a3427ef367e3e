#include "gameplay/ButtonManager.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "player/PriJellyObject.h"

namespace OrvekGames::GamePlay {

void ButtonManager::DescribeFields(Engine::TypeBuilder<ButtonManager>& t) {
    t.Field("red", &ButtonManager::red).Field("green", &ButtonManager::green).Field("animation", &ButtonManager::animation);
}

void ButtonManager::OnCreate() {
    isClicked = false;
    if (Engine::SceneNode* pressed = green.Get()) pressed->SetActive(false);
}

void ButtonManager::Click() {
    if (isClicked) return;
    isClicked = true;
    // A pressed button would go on drawing every shot that can reach it: it becomes a plain surface.
    if (Player::PriJellyObject* priority = Node().GetComponent<Player::PriJellyObject>()) GetScene().Destroy(*priority);
    OnClicked.Raise();
    if (switchMaterial) switchMaterial.Stop();
    switchMaterial = StartTask(SwitchMaterial());
    if (Engine::Animation* clip = animation.Get()) clip->Play();
}

// The pressed look is set once and kept: a button that has been pressed never looks unpressed again.
Engine::TimedTask ButtonManager::SwitchMaterial() {
    if (Engine::SceneNode* unpressed = red.Get()) unpressed->SetActive(false);
    if (Engine::SceneNode* pressed = green.Get()) pressed->SetActive(true);
    co_return;
}

JELLY_COMPONENT(ButtonManager, "ButtonManager");

}  // namespace OrvekGames::GamePlay
