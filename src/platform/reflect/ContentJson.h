#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

/// Reads JSON text written by people or by this game into a document, refusing what the
/// rest of the loaders could not handle safely: values nested deeper than `maxDepth` (a deep
/// document would overflow the stack of every recursive copy, dump or walk later on), the
/// same key twice in one object (silently keeping the last one hides mistakes), and numbers
/// beyond the range of a double (the library's own refusal). A syntax error is reported with its
/// line and column.
class ContentJson {
public:
    /// Far deeper than any content file or record of ours needs, shallow enough for any walk.
    static constexpr int kMaxDepth = 160;

    /// Fills `out`; on failure returns false with the reason in `error` ("not valid JSON at line 3, column 7:
    /// syntax error ...", "duplicate key \"name\" at root.children[2]") and leaves `out` null.
    static bool Parse(const std::string& text, nlohmann::json& out, std::string& error, int maxDepth = kMaxDepth);

    /// Parse for a content file whose top level must be an object; the error starts with the file's name.
    static bool ParseObject(const std::string& fileName, const std::string& text, nlohmann::json& out,
                            std::string& error);

    /// How deeply `value` nests (a scalar is 0, [] is 1, [[1]] is 2), found without recursion.
    static int Depth(const nlohmann::json& value);
};

}  // namespace Engine
