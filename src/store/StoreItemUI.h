#pragma once

#include <cstdint>

#include "config/StoreConfig.h"
#include "platform/math/Rgba.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace OrvekGames::Data {
class PlayerData;
}

namespace OrvekGames::Store {

/// One tile of a store list: a skin with its picture, health and speed, or a cloth with its picture
/// only; a check or lock mark for owned skins (a cloth, which cannot be bought yet, says it is coming
/// instead), and a highlight while it is the chosen tile.
class StoreItemUI : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> lockImage;      // shows checkMark or lockMark
    Engine::Ref<Engine::SceneNode> soonLabel;  // optional: a cloth is not for sale yet
    Engine::Ref<Engine::Text> itemNameText;
    Engine::Ref<Engine::SceneNode> onlyImageGroup;  // the clothes' look
    Engine::Ref<Engine::Image> imageOnlyContent;
    Engine::Ref<Engine::SceneNode> imageWithTextGroup;  // the skins' look
    Engine::Ref<Engine::Image> imageContent;
    Engine::Ref<Engine::Text> healthText;
    Engine::Ref<Engine::Text> speedText;
    Engine::Asset<Engine::Sprite> checkMark;
    Engine::Asset<Engine::Sprite> lockMark;
    Engine::Ref<Engine::Image> selectedImage;  // tinted by the state
    Engine::Rgba idleColor = Engine::Rgba::White();
    Engine::Rgba activeColor = Engine::Rgba::White();

    Engine::Signal<> OnClicked;

    StoreItemState GetState() const { return storeItemState; }

    void SetSkin(const ShopSkinConfig& config);
    void SetCloth(const ShopClothesConfig& config);
    /// Keeps the state; the highlight shows exactly while it is Selected (Locked and Unlocked look alike).
    void SetState(StoreItemState state, const Data::PlayerData& playerData);
    /// The check mark when the profile owns skin `index`, else the lock.
    void SetMark(const Data::PlayerData& playerData, int32_t index);

    static void DescribeFields(Engine::TypeBuilder<StoreItemUI>& t);

protected:
    void OnCreate() override;

private:
    void ShowPicture(Engine::Image* image, const std::string& path);

    StoreItemState storeItemState = StoreItemState::Locked;
};

}  // namespace OrvekGames::Store
