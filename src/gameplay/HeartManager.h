#pragma once

#include <cstdint>

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::GamePlay {

/// A heart that heals the character when its body touches the heart's trigger; arm tips pass
/// through it. The heart is gone as soon as it is taken.
class HeartManager : public Engine::Component {
public:
    int32_t value = 1;  // health given

    static void DescribeFields(Engine::TypeBuilder<HeartManager>& t);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace OrvekGames::GamePlay
