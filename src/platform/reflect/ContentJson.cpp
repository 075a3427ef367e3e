/*
 * Parses JSON text strictly and reports failures as readable messages instead of exceptions. Parse
 * runs the library's event parser into CheckingBuilder, which checks nesting and duplicate keys
 * before forwarding each event to the library's document builder. Its stack of scopes mirrors the
 * open objects and arrays and supplies both the depth and the path used in messages. A false
 * return from an event stops the parse, and the first error recorded is what the caller receives.
 */
#include "platform/reflect/ContentJson.h"

#include <set>
#include <utility>
#include <vector>

namespace Engine {

using nlohmann::json;

namespace {

/// The byte offset `position` as "line L, column C", both counted from 1.
std::string LineAndColumn(const std::string& text, size_t position) {
    size_t line = 1;
    size_t column = 1;
    const size_t end = position < text.size() ? position : text.size();
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The parser's own description without its prefix ("[json.exception...] parse error at ...: ").
std::string Description(const std::string& what) {
    // The search for the colon starts after the word column, so colons earlier in the prefix are
    // not mistaken for its end.
    const size_t column = what.find("column ");
    if (column != std::string::npos) {
        const size_t colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    const size_t tag = what.find("] ");  // "[json.exception.out_of_range.406] number overflow ..."
    return tag == std::string::npos ? what : what.substr(tag + 2);
}

/// Builds the document through the library's own builder while checking depth and keys.
class CheckingBuilder {
public:
    // The text is held by reference for locating errors and must outlive the builder.
    CheckingBuilder(json& out, const std::string& text, int maxDepth)
        : builder_(out, /*allow_exceptions=*/false), text_(text), maxDepth_(maxDepth) {}

    const std::string& Error() const { return error_; }

    // Value only counts and returns true; joining it with && makes the count happen before the
    // value is forwarded.
    bool null() { return Value() && builder_.null(); }
    bool boolean(bool value) { return Value() && builder_.boolean(value); }
    bool number_integer(json::number_integer_t value) { return Value() && builder_.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Value() && builder_.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Value() && builder_.number_float(value, text);
    }
    bool string(json::string_t& value) { return Value() && builder_.string(value); }
    bool binary(json::binary_t& value) { return Value() && builder_.binary(value); }

    bool start_object(std::size_t size) {
        // The container is counted in its parent before its own scope is pushed. In the other
        // order an array would count itself as its first element.
        if (!Value() || !Open(true)) return false;
        return builder_.start_object(size);
    }
    bool key(json::string_t& name) {
        Scope& scope = scopes_.back();
        // The set holds the keys of this object only, so the same name may appear again in a
        // nested or sibling object.
        if (!scope.keys.insert(name).second) return Refuse("duplicate key \"" + name + "\" at " + Where());
        scope.key = name;
        return builder_.key(name);
    }
    bool end_object() {
        scopes_.pop_back();
        return builder_.end_object();
    }
    bool start_array(std::size_t size) {
        if (!Value() || !Open(false)) return false;
        return builder_.start_array(size);
    }
    bool end_array() {
        scopes_.pop_back();
        return builder_.end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        // The parser's position counts the bytes read, so one is subtracted to reach the offending
        // byte, with 0 kept from wrapping round.
        error_ = "not valid JSON at " + LineAndColumn(text_, position > 0 ? position - 1 : 0) + ": " + Description(e.what());
        return false;
    }

private:
    struct Scope {
        bool object = false;
        size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };

    /// Counts a value inside an array, for the path in messages.
    bool Value() {
        // The index holds how many elements have begun, one more than the current element's
        // position; Where subtracts it again.
        if (!scopes_.empty() && !scopes_.back().object) ++scopes_.back().index;
        return true;
    }
    bool Open(bool object) {
        // The check precedes the push, so with a limit of 2 two containers may be open and a third
        // is refused. Scalars add no level.
        if (static_cast<int>(scopes_.size()) >= maxDepth_) {
            return Refuse("values nested deeper than " + std::to_string(maxDepth_) + " levels at " + Where());
        }
        scopes_.push_back(Scope{object, 0, {}, {}});
        return true;
    }
    std::string Where() const {
        std::string path = "root";
        for (const Scope& s : scopes_) {
            // An object whose first key has not been read adds nothing. Inside the second element
            // of an array under key a, at key b, the path is root.a[1].b.
            path += s.object ? (s.key.empty() ? std::string() : "." + s.key)
                             : "[" + std::to_string(s.index > 0 ? s.index - 1 : 0) + "]";
        }
        return path;
    }
    bool Refuse(const std::string& reason) {
        error_ = reason;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> builder_;
    const std::string& text_;
    int maxDepth_;
    std::vector<Scope> scopes_;
    std::string error_;
};

}  // namespace

bool ContentJson::ParseObject(const std::string& fileName, const std::string& text, json& out,
                              std::string& error) {
    std::string reason;
    if (!Parse(text, out, reason)) {
        error = fileName + ": " + reason;
        return false;
    }
    if (!out.is_object()) {
        error = fileName + ": not a JSON object";
        // The parse itself succeeded, so the array or scalar is cleared to leave the caller null,
        // as after a failed parse.
        out = nullptr;
        return false;
    }
    return true;
}

bool ContentJson::Parse(const std::string& text, json& out, std::string& error, int maxDepth) {
    // Building into a local keeps a half-built document out of the caller's hands; out receives it
    // only after success.
    json document;
    CheckingBuilder builder(document, text, maxDepth);
    if (!json::sax_parse(text, &builder) || !builder.Error().empty()) {
        error = builder.Error().empty() ? "not valid JSON" : builder.Error();
        out = nullptr;
        return false;
    }
    out = std::move(document);
    return true;
}

// A scalar has depth 0, an empty object or array 1, and an array inside an object 2.
int ContentJson::Depth(const json& value) {
    int deepest = 0;
    // An explicit stack replaces recursion, so a deeply nested value cannot exhaust the call
    // stack. The pointers refer into value, which is not changed during the walk.
    std::vector<std::pair<const json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        const int inside = depth + 1;
        if (inside > deepest) deepest = inside;
        for (const json& child : *node) pending.emplace_back(&child, inside);
    }
    return deepest;
}

}  // namespace Engine
