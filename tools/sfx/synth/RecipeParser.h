#pragma once

#include <optional>
#include <string>

#include "synth/Recipe.h"

namespace OrvekGames::Audio::Synth {

/// A recipe, or the reason there is none: "<file>:<line>: field '<name>': <what is wrong>".
struct RecipeResult {
    std::optional<Recipe> recipe;
    std::string error;
};

/// Reads the recipe text format: one "field value..." per line, '#' starting a comment, and blocks
/// opened by "effect", "song", "layer", "instrument NAME", "pattern NAME INSTRUMENT", "section NAME"
/// and "order". A pattern's lines are its steps.
class RecipeParser {
public:
    /// Parses `text`; `source` names the file in messages.
    static RecipeResult Parse(const std::string& text, const std::string& source);
    /// Reads and parses the file at `path`.
    static RecipeResult ParseFile(const std::string& path);
};

}  // namespace OrvekGames::Audio::Synth
