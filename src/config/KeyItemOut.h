#pragma once

#include <string>

namespace OrvekGames::Keys {

/// What a granted gift shows: its picture (a sprite's resource path, as in the store's configs) and a
/// short text (a coin gift shows the coins granted).
struct KeyItemOut {
    std::string icon;
    std::string text;
};

}  // namespace OrvekGames::Keys
