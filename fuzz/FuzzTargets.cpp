/*
 * Feeds raw bytes to the parsers of templates, saved records, input scripts and sound recipes, and
 * aborts when one breaks its promise. Refusing an input is a normal outcome; templates, scripts
 * and recipes must then give a reason. Records and scripts that are accepted must also survive
 * being written and read again. SetContentRoot should run before Template, which otherwise
 * instances from "assets".
 */
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

#include "data/LevelData.h"
#include "data/PlayerData.h"
#include "data/SettingsData.h"
#include "data/TutorialStateData.h"
#include "platform/device/Utf8.h"
#include "platform/input/InputScript.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Template.h"
#include "platform/storage/RecordJson.h"
#include "synth/RecipeParser.h"

namespace Fuzz {

namespace {

// Kept inside a function so that the string exists at its first use, whatever the order of static
// initialisation.
std::string& ContentRoot() {
    static std::string root = "assets";
    return root;
}

/// A broken promise of the code under test: abort so the fuzzer keeps the input.
void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

template <class Record>
void RoundTrip(const std::string& text) {
    // The texts are compared, not the records, so a Record type needs no equality operator. The
    // first written text need not match the input, which may be spaced differently; only the
    // second writing must match the first.
    Record record;
    if (!Engine::RecordJson::Read(text, record)) return;
    const std::string written = Engine::RecordJson::Write(record);
    Require(Engine::Utf8::IsValid(written), "a record was written with invalid UTF-8");
    // A fresh record, so that a field lost in writing cannot be hidden by its old value.
    Record again;
    std::string error;
    Require(Engine::RecordJson::Read(written, again, &error), "a written record does not read back");
    Require(Engine::RecordJson::Write(again) == written, "a record changed on its way through the disk");
}

}  // namespace

void SetContentRoot(const std::string& root) { ContentRoot() = root; }

void Template(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // One cache for every input: the shipped files an input instances load once (the input itself is
    // parsed, never cached).
    static Engine::Resources resources(ContentRoot());
    // The cache outlives the call, so a root set after the first input has to be passed on here.
    if (resources.Root() != ContentRoot()) resources.SetRoot(ContentRoot());
    std::string error;
    const auto parsed = Engine::Template::Parse(resources, "fuzz.json", text, error);
    Require(parsed || !error.empty(), "a template was refused without a reason");
}

void Record(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Each type tries the same text on its own: one refused as PlayerData may still be read as
    // LevelData.
    RoundTrip<OrvekGames::Data::PlayerData>(text);
    RoundTrip<OrvekGames::Data::LevelData>(text);
    RoundTrip<OrvekGames::Settings::SettingsData>(text);
    RoundTrip<OrvekGames::Data::TutorialStateData>(text);
}

void InputScript(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::InputScript script;
    std::string error;
    if (!Engine::InputScript::Parse(text, "fuzz.json", script, error)) {
        Require(!error.empty(), "a script was refused without a reason");
        return;
    }
    // Parsed into a new script, so nothing carries over from the first.
    Engine::InputScript again;
    Require(Engine::InputScript::Parse(script.ToJson(), "again.json", again, error), "a written script does not read back");
    Require(again.ToJson() == script.ToJson(), "a script changed on its way through the disk");
}

void Recipe(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto result = OrvekGames::Audio::Synth::RecipeParser::Parse(text, "fuzz.sfx");
    Require(result.recipe || !result.error.empty(), "a recipe was refused without a reason");
}

}  // namespace Fuzz
