#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::GamePlay {

/// A mine the arms carry to a breakable wall. The count of mines held by arms is class-wide and
/// outlives the scene.
///
/// Minimal form: only the class-wide count and its signal, which the game flow uses; the carrying,
/// the wall countdown and the blast are completed by the mines work.
class MineManager : public Engine::Component {
public:
    /// Mines held by arms now.
    static inline int32_t MinesCount = 0;
    /// Raised after every change of MinesCount.
    static inline Engine::Signal<> OnMinesCountChanged;

    /// Called at every scene start: drops the subscribers left from the previous scene and zeroes the
    /// count, since the mines held then went with that scene.
    static void CleareMinesEvent();
    /// Adds `delta` to the count (logged), then raises OnMinesCountChanged.
    static void MinesCountChanged(int32_t delta);
};

}  // namespace OrvekGames::GamePlay
