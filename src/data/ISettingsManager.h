#pragma once

#include <memory>

#include "data/SettingsData.h"
#include "platform/scene/Component.h"

namespace OrvekGames::Data {
class IDataManager;
}

namespace OrvekGames::Settings {

/// Holds the scene's live settings, shared in place with the settings panel.
class ISettingsManager : public Engine::Component {
public:
    /// The live settings (defaults until Init).
    SettingsData& GetSettingsData() const { return *settingsData; }
    /// Loads the settings from the data manager.
    virtual void Init(Data::IDataManager& dataManager);

protected:
    ISettingsManager() = default;

    std::shared_ptr<SettingsData> settingsData = std::make_shared<SettingsData>();
};

}  // namespace OrvekGames::Settings
