#pragma once

#include <cstdint>

#include "platform/math/Rgba.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace OrvekGames::Data {
class PlayerData;
}

namespace OrvekGames::Store {

/// The store's unlock button for the chosen skin: "UNLOCKED" and dimmed for an owned skin, else
/// "UNLOCK" with the price, pressable only when the player has the coins.
class StoreBuyBtn : public Engine::Component {
public:
    static constexpr const char* kUnlock = "UNLOCK";
    static constexpr const char* kUnlocked = "UNLOCKED";

    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> btnImage;
    Engine::Ref<Engine::Image> priceImage;  // the price tag, hidden for an owned skin
    Engine::Ref<Engine::Text> btnText;
    Engine::Ref<Engine::Text> priceText;
    Engine::Rgba buyColor = Engine::Rgba::White();
    Engine::Rgba dontBuyColor = Engine::Rgba::White();
    Engine::Rgba unlockedColor = Engine::Rgba::White();

    /// Raised by a press; the store does not check the coins again.
    Engine::Signal<> OnBuy;

    int32_t GetPrice() const { return price; }
    /// Shows skin `index` at `price` for this profile.
    void Set(const Data::PlayerData& playerData, int32_t price, int32_t index);

    static void DescribeFields(Engine::TypeBuilder<StoreBuyBtn>& t);

protected:
    void OnCreate() override;

private:
    int32_t price = 0;
};

}  // namespace OrvekGames::Store
