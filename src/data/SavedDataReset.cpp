#include "data/SavedDataReset.h"

#include "data/NextLoad.h"

#include "platform/core/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PrefStore.h"

namespace OrvekGames::Data {

namespace {
constexpr float kPauseSeconds = 0.25f;
}

Engine::TimedTask SavedDataReset::Run(Engine::Runtime& runtime) {
    runtime.Prefs().DeleteAll();
    // A room chosen, restarted or left for home goes with the progress it was chosen from.
    NextLoad::Of(runtime.GetScene()).Clear();
    co_await Engine::WaitSeconds(kPauseSeconds);
    runtime.Prefs().Flush();
    co_await Engine::WaitSeconds(kPauseSeconds);
    runtime.GetScene().RequestReload();
}

}  // namespace OrvekGames::Data
