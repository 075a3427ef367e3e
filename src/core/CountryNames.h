#pragma once

#include <string>

namespace OrvekGames {

/// English country names by two-letter region code, in the form the flag pictures are named by.
class CountryNames {
public:
    CountryNames() = delete;

    /// The name of the country with this region code ("US" -> "United States", case ignored); empty for an
    /// unknown code or a region that is not a country ("419").
    static std::string NameOfCode(const std::string& code);
};

}  // namespace OrvekGames
