#pragma once

#include <string>

#include "platform/reflect/Asset.h"
#include "platform/render/Texture.h"

namespace OrvekGames::Keys {

/// What a granted gift shows: its picture and a short text (a coin gift shows the coins granted).
struct KeyItemOut {
    Engine::Asset<Engine::Texture> icon;
    std::string text;
};

}  // namespace OrvekGames::Keys
