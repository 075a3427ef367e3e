#pragma once

namespace OrvekGames {

/// The base of the root configuration asset; the generic game parts are written against it.
class IGameConfig {
public:
    virtual ~IGameConfig() = default;

protected:
    IGameConfig() = default;
    IGameConfig(const IGameConfig&) = default;
    IGameConfig& operator=(const IGameConfig&) = default;
};

}  // namespace OrvekGames
