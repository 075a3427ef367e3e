/*
 * Turns JSON text into a frame-sorted list of input events and writes such a list back as JSON.
 * Reading runs from Load through Parse to ReadScript, which checks the top-level fields and passes
 * each array entry to ReadEvent; that checks the entry with an EventReader and stores it through
 * Add or AddDrag. The first failure ends the read, and Parse puts the source name in front of its
 * reason. ToJson builds its text by hand but takes names from the same tables the reader searches,
 * so both directions agree.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/input/Input.h"
#include "platform/reflect/ContentJson.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/detail/FieldCodec.h"

namespace Engine {

namespace {

using Json = nlohmann::json;
using Type = InputScriptEvent::Type;

constexpr float kMaxScreenSide = 65536.0f;  // pixels: far beyond any screen

struct KeyName {
    const char* name;
    int key;
};
// Searched both ways: by name when reading, by code when writing. A code without a row here is
// written as a plain number, which the reader accepts too.
constexpr KeyName kKeyNames[] = {
    {"enter", Input::kKeyEnter}, {"backspace", Input::kKeyBackspace}, {"escape", Input::kKeyEscape}};

struct TypeName {
    const char* name;
    Type type;
};
// "drag" has no row because ReadEvent handles it before searching this table and stores it as
// down, moves and up, so it is never written back as a drag.
constexpr TypeName kTypeNames[] = {
    {"down", Type::Down}, {"move", Type::Move}, {"up", Type::Up}, {"text", Type::Text}, {"key", Type::Key}};

// All the enumerators have a row, so "?" comes back only for a value outside the enum. A new type
// needs its row to be read and written.
const char* NameOf(Type type) {
    for (const TypeName& t : kTypeNames) {
        if (t.type == type) return t.name;
    }
    return "?";
}

// Reads the fields of one event, naming "events[i].field" in every complaint.
class EventReader {
public:
    EventReader(const Json& object, size_t index, std::string& error)
        : object(object), prefix("events[" + std::to_string(index) + "]"), error(error) {}

    // Returns false every time, so a check can report and leave in one statement. For index 3,
    // field "x" and "missing" the error reads "events[3].x: missing"; an empty field leaves out
    // the dot and the name.
    bool Fail(const std::string& field, const std::string& what) {
        error = prefix + (field.empty() ? "" : "." + field) + ": " + what;
        return false;
    }

    // Needs an object, since it.key() throws on an iterator over any other kind of value;
    // ReadEvent tests for that first.
    bool OnlyFields(std::initializer_list<const char*> allowed) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const bool known = std::any_of(allowed.begin(), allowed.end(),
                                           [&](const char* name) { return it.key() == name; });
            if (!known) return Fail(it.key(), "unknown field");
        }
        return true;
    }

    bool Number(const char* field, float& out) {
        auto it = object.find(field);
        if (it == object.end()) return Fail(field, "missing");
        if (!it->is_number()) return Fail(field, "expected a number");
        if (!ReadFiniteFloat(*it, out)) return Fail(field, "number out of range");
        return true;
    }

    // An absent optional field succeeds and leaves out as it was, so the caller's starting value
    // serves as the default.
    bool Count(const char* field, int64_t minimum, int64_t maximum, int64_t& out, bool required = true) {
        auto it = object.find(field);
        if (it == object.end()) return required ? Fail(field, "missing") : true;
        if (!ReadIntegerInRange(*it, minimum, maximum, out)) {
            return Fail(field, "expected a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum));
        }
        return true;
    }

    bool String(const char* field, std::string& out) {
        auto it = object.find(field);
        if (it == object.end()) return Fail(field, "missing");
        if (!it->is_string()) return Fail(field, "expected a string");
        out = it->get<std::string>();
        return true;
    }

    bool Position(Vec2& out) { return Number("x", out.x) && Number("y", out.y); }

    bool Direction(Vec2& out) {
        auto it = object.find("dir");
        if (it == object.end()) return Fail("dir", "missing");
        if (!it->is_array() || it->size() != 2 || !ReadFiniteFloat((*it)[0], out.x) || !ReadFiniteFloat((*it)[1], out.y)) {
            return Fail("dir", "expected two numbers [x, y]");
        }
        // A zero vector has no direction to normalise, so it could not give the drag a way to go.
        if (out.SqrMagnitude() == 0.0f) return Fail("dir", "must not be [0, 0]");
        return true;
    }

    // Takes a listed name or a whole number. The number is range-checked as 64 bits before the
    // cast, so the cast to int cannot cut it short; a fraction such as 1.5 falls through to the
    // last message.
    bool Key(int& out) {
        auto it = object.find("key");
        if (it == object.end()) return Fail("key", "missing");
        int64_t code = 0;
        if (it->is_number_integer()) {
            if (!ReadIntegerInRange(*it, INT32_MIN, INT32_MAX, code)) return Fail("key", "key code out of range");
            out = static_cast<int>(code);
            return true;
        }
        if (it->is_string()) {
            for (const KeyName& k : kKeyNames) {
                if (*it == k.name) {
                    out = k.key;
                    return true;
                }
            }
        }
        return Fail("key", "expected \"enter\", \"backspace\", \"escape\" or a key number");
    }

private:
    // Both references are borrowed from the caller, so a reader must not outlive the call that
    // made it.
    const Json& object;
    std::string prefix;
    std::string& error;
};

bool ReadEvent(const Json& value, size_t index, InputScript& script, std::string& error) {
    EventReader reader(value, index, error);
    if (!value.is_object()) return reader.Fail("", "expected an object");
    InputScriptEvent event;
    std::string type;
    // The type is read before the other fields are checked because it decides which of them are
    // allowed.
    if (!reader.Count("frame", 0, InputScript::kMaxFrame, event.frame) || !reader.String("type", type)) return false;
    if (type == "drag") {
        Vec2 aim;
        float length = 0;
        int64_t frames = 0, hold = 0;
        // The checks stop at the first that fails, so error holds one complaint, and an unknown
        // field is reported ahead of a missing one. Only hold may be absent; it then stays 0.
        if (!reader.OnlyFields({"frame", "type", "x", "y", "dir", "length", "frames", "hold"}) ||
            !reader.Position(event.position) || !reader.Direction(aim) || !reader.Number("length", length) ||
            !reader.Count("frames", 1, InputScript::kMaxDragSteps, frames) ||
            !reader.Count("hold", 0, InputScript::kMaxFrame, hold, false)) {
            return false;
        }
        if (!(length > 0)) return reader.Fail("length", "must be more than 0");
        // This is the frame AddDrag puts the up on: frame 30 with 6 steps and no hold ends on 37.
        // Each part already has its own upper limit, so the sum cannot overflow.
        if (event.frame + frames + hold + 1 > InputScript::kMaxFrame) {
            return reader.Fail("hold", "the drag would end after frame " + std::to_string(InputScript::kMaxFrame));
        }
        script.AddDrag(event.frame, event.position, aim, length, static_cast<int>(frames), static_cast<int>(hold));
        return true;
    }
    const auto named = std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                                    [&](const TypeName& t) { return type == t.name; });
    if (named == std::end(kTypeNames)) {
        return reader.Fail("type", "expected down, move, up, drag, text or key, not \"" + type + "\"");
    }
    event.type = named->type;
    bool ok = true;
    if (event.type == Type::Text) {
        ok = reader.OnlyFields({"frame", "type", "text"}) && reader.String("text", event.text);
    } else if (event.type == Type::Key) {
        ok = reader.OnlyFields({"frame", "type", "key"}) && reader.Key(event.key);
    } else {
        ok = reader.OnlyFields({"frame", "type", "x", "y"}) && reader.Position(event.position);
    }
    // An event is stored only after all its fields have passed.
    if (ok) script.Add(event);
    return ok;
}

bool ReadScript(const Json& root, InputScript& script, std::string& error) {
    if (!root.is_object()) {
        error = "expected an object with version, frameTime and events";
        return false;
    }
    // Without this check a misspelt optional field, such as frameTime or screen, would be skipped
    // and its default used unnoticed.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "version" && it.key() != "frameTime" && it.key() != "screen" && it.key() != "events") {
            error = it.key() + ": unknown field";
            return false;
        }
    }
    auto version = root.find("version");
    // The integer test matters because the JSON library compares numbers by value: 1.0 would equal
    // 1, and is refused here.
    if (version == root.end() || !version->is_number_integer() || *version != InputScript::kVersion) {
        error = "version: expected " + std::to_string(InputScript::kVersion);
        return false;
    }
    // Optional: when it is absent the script keeps the default it was constructed with.
    if (auto frameTime = root.find("frameTime"); frameTime != root.end()) {
        if (!frameTime->is_number() || !(frameTime->get<double>() > 0)) {
            error = "frameTime: expected a number of seconds more than 0";
            return false;
        }
        script.frameTime = frameTime->get<double>();
    }
    if (auto screen = root.find("screen"); screen != root.end()) {
        // Read as floats, which is how they are written back: a side past a float's range would be written
        // as infinity, which no script can hold.
        Vec2 size;
        const bool pair = screen->is_array() && screen->size() == 2 && ReadFiniteFloat((*screen)[0], size.x) &&
                          ReadFiniteFloat((*screen)[1], size.y);
        if (!pair || !(size.x > 0) || !(size.y > 0) || size.x > kMaxScreenSide || size.y > kMaxScreenSide) {
            error = "screen: expected [width, height] in pixels, both more than 0 and at most " +
                    std::to_string(static_cast<int>(kMaxScreenSide));
            return false;
        }
        script.screen = size;
    }
    auto events = root.find("events");
    if (events == root.end() || !events->is_array()) {
        error = "events: expected an array";
        return false;
    }
    for (size_t i = 0; i < events->size(); ++i) {
        if (!ReadEvent((*events)[i], i, script, error)) return false;
    }
    return true;
}

void AppendEvent(const InputScriptEvent& e, std::string& out) {
    out += "{\"frame\":" + std::to_string(e.frame) + ",\"type\":\"" + NameOf(e.type) + "\"";
    switch (e.type) {
        case Type::Text:
            // dump adds the quotes and escapes quotes, backslashes and line breaks, so typed text
            // cannot break the JSON around it.
            out += ",\"text\":" + Json(e.text).dump();
            break;
        case Type::Key: {
            const auto named = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                            [&](const KeyName& k) { return k.key == e.key; });
            out += ",\"key\":";
            out += named != std::end(kKeyNames) ? "\"" + std::string(named->name) + "\"" : std::to_string(e.key);
            break;
        }
        // Down, move and up share this shape: a position and nothing else.
        default:
            out += ",\"x\":" + FormatFloat(e.position.x) + ",\"y\":" + FormatFloat(e.position.y);
            break;
    }
    out += "}";
}

}  // namespace

bool InputScript::Parse(const std::string& json, const std::string& sourceName, InputScript& out,
                        std::string& error) {
    Json root;
    std::string syntax;
    if (!ContentJson::Parse(json, root, syntax)) {
        error = sourceName + ": " + syntax;
        return false;
    }
    // Filled separately and moved to out only at the end, so events read before a bad one are
    // dropped with this local.
    InputScript script;
    std::string reason;
    if (!ReadScript(root, script, reason)) {
        error = sourceName + ": " + reason;
        return false;
    }
    out = std::move(script);
    return true;
}

bool InputScript::Load(const std::string& filePath, InputScript& out, std::string& error) {
    std::string text;
    if (!ReadTextFile(filePath, text)) {
        error = filePath + ": cannot be read";
        return false;
    }
    return Parse(text, filePath, out, error);
}

std::string InputScript::ToJson() const {
    std::string out = "{\"version\":" + std::to_string(kVersion) + ",\"frameTime\":" + FormatDouble(frameTime) +
                      ",\"screen\":[" + FormatFloat(screen.x) + "," + FormatFloat(screen.y) + "],\"events\":[";
    for (size_t i = 0; i < events.size(); ++i) {
        // The comma leads each event but the first, so none trails the last one. An empty script
        // closes its array on the same line.
        out += i == 0 ? "\n  " : ",\n  ";
        AppendEvent(events[i], out);
    }
    out += events.empty() ? "]}\n" : "\n]}\n";
    return out;
}

bool InputScript::Save(const std::string& filePath, std::string& error) const {
    // Binary mode keeps the line breaks as written on every platform.
    std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
    const std::string text = ToJson();
    // The flush pushes buffered bytes out here, where a failure can still be reported; left to the
    // destructor it would go unseen.
    if (!file || !file.write(text.data(), static_cast<std::streamsize>(text.size())) || !file.flush()) {
        error = filePath + ": cannot be written";
        return false;
    }
    return true;
}

// Finds the first event of a later frame and inserts before it, which needs the list to be sorted
// already. With frames 10, 12, 20, another 12 goes between 12 and 20. Events that arrive in frame
// order simply land at the end.
void InputScript::Add(const InputScriptEvent& event) {
    auto after = std::upper_bound(events.begin(), events.end(), event.frame,
                                  [](int64_t frame, const InputScriptEvent& e) { return frame < e.frame; });
    events.insert(after, event);
}

// With frame 30, press (270, 480), aim (-1, 0.5), length 120 and 6 frames, the screen direction is
// about (0.894, 0.447) and step about (107.3, 53.7). The down falls on 30, the moves on 31 to 36,
// ending near (377.3, 533.7), and the up on 37 if hold is 0.
void InputScript::AddDrag(int64_t frame, Vec2 press, Vec2 aim, float length, int frames, int hold) {
    const Vec2 step = ScreenDirectionForAim(aim) * length;
    Add({frame, Type::Down, press, {}, 0});
    for (int i = 1; i <= frames; ++i) {
        // Worked out afresh from i instead of summed, so no rounding builds up: the last t is
        // exactly 1 and the final move matches the position of the up.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Add({frame + i, Type::Move, press + step * t, {}, 0});
    }
    // Held frames get no events of their own; the pointer stays where the last move left it until
    // this up.
    Add({frame + frames + hold + 1, Type::Up, press + step, {}, 0});
}

// Normalised so that the length given to AddDrag alone sets how far the pointer travels, however
// long aim is.
Vec2 InputScript::ScreenDirectionForAim(Vec2 aim) { return Vec2{-aim.x, aim.y}.Normalized(); }

}  // namespace Engine
