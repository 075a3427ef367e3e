#pragma once

#include "data/ISettingsManager.h"

namespace OrvekGames::Settings {

/// The game's settings manager.
class SimpleSettingsManager final : public ISettingsManager {
public:
    void Init(Data::IDataManager& dataManager) override;
};

}  // namespace OrvekGames::Settings
