#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::Player {

class JellyManager;

/// A target that an arm grabs by itself when it comes within reach, whatever the aim (mines
/// derive from it). It counts as connected once a grab point has reached it.
class KeyJellyObject : public Engine::Component {
public:
    /// A grab point reached it: records the arm and marks it connected.
    virtual void SetJelly(JellyManager& arm);
    bool IsConnected() const { return isConnected; }

    static void DescribeFields(Engine::TypeBuilder<KeyJellyObject>& t);

protected:
    Engine::Ref<JellyManager> jellyManager;  // the arm that took it

private:
    bool isConnected = false;
};

}  // namespace OrvekGames::Player
