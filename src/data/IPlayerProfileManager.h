#pragma once

#include <memory>

#include "data/PlayerData.h"
#include "platform/scene/Component.h"

namespace OrvekGames::Data {

class IDataManager;

/// Holds the scene's live profile. Every part of the game changes this one object in place; the data
/// manager writes whatever it holds when asked.
class IPlayerProfileManager : public Engine::Component {
public:
    /// The live profile (an empty default one until Init).
    PlayerData& GetPlayerData() const { return *playerData; }
    /// Loads the profile from the data manager.
    virtual void Init(IDataManager& dataManager);

protected:
    IPlayerProfileManager() = default;

    std::shared_ptr<PlayerData> playerData = std::make_shared<PlayerData>();
};

}  // namespace OrvekGames::Data
