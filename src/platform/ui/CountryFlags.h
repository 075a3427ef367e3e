#pragma once

#include <string>

namespace Engine {

/// Country flag pictures from the flag package that scripts/install-deps.sh installs with npm into
/// third_party/node_modules/svg-country-flags (PNG renders named by ISO region code). The game names flags
/// by country ("United States"); this table maps those names to the package's file names.
class CountryFlags {
public:
    CountryFlags() = delete;

    /// The package's lower-case code for a country name ("United States" -> "us"). Names match exactly;
    /// a two-letter region code ("US", any case) is accepted as well. Empty when unknown.
    static std::string CodeOf(const std::string& countryName);
    /// The name the game gives the country with this two-letter region code ("US" -> "United States",
    /// case ignored); empty for an unknown code or a region that is not a country ("419").
    static std::string NameOfCode(const std::string& code);
    /// The folder of 250-pixel flag renders: Flags/ in the content folder, where the build copies the flag
    /// package's pictures (or the folder named by the JELLY_FLAGS_DIR environment variable); empty when there
    /// is none.
    static std::string PictureFolder(const std::string& assetsRoot);
    /// Every country name the table knows, in byte order.
    static int NameCount();
    static const char* NameAt(int index);
};

}  // namespace Engine
