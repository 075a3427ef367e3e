/*
 * Gives the game flow a single place to reach the scene's managers. The references are set in the
 * editor through the field description, and the getters turn them into plain pointers at the
 * moment of the call. The ads and tutorial references come from the generic base, bound here to
 * GameConfig.
 */
#pragma once

#include "audio/IAudioManager.h"
#include "config/GameConfig.h"
#include "core/IGamePlayManager.h"
#include "core/IManagersContainer.h"
#include "data/IDataManager.h"
#include "data/IPlayerProfileManager.h"
#include "data/ISettingsManager.h"
#include "data/IStoreManager.h"
#include "ui/IMainUI.h"

namespace OrvekGames {

/// The game's managers container: every manager of the scene, reached by the game manager through it.
class ManagersContainer final : public IManagersContainer<GameConfig> {
public:
    // All set in the editor.
    Engine::Ref<GamePlay::IGamePlayManager> gamePlayManager;
    Engine::Ref<Data::IDataManager> dataManager;
    Engine::Ref<Data::IPlayerProfileManager> playerProfileManager;
    Engine::Ref<UI::IMainUI> mainUI;
    Engine::Ref<Data::IStoreManager> storeManager;  // may stay empty
    Engine::Ref<Settings::ISettingsManager> settingsManager;
    Engine::Ref<Audio::IAudioManager> audioManager;

    // These getters do no checking of their own: an unset reference, such as an empty
    // storeManager, comes back as null.
    GamePlay::IGamePlayManager* GetGamePlayManager() const { return gamePlayManager.Get(); }
    Data::IDataManager* GetDataManager() const { return dataManager.Get(); }
    Data::IPlayerProfileManager* GetPlayerProfileManager() const { return playerProfileManager.Get(); }
    UI::IMainUI* GetMainUI() const { return mainUI.Get(); }
    Data::IStoreManager* GetStoreManager() const { return storeManager.Get(); }
    Settings::ISettingsManager* GetSettingsManager() const { return settingsManager.Get(); }
    Audio::IAudioManager* GetAudioManager() const { return audioManager.Get(); }

    // Hides the base's static function of the same name, so the definition has to include the
    // base's fields explicitly.
    static void DescribeFields(Engine::TypeBuilder<ManagersContainer>& t);
};

}  // namespace OrvekGames
