/*
 * Turns a table of options into both an argument reader and a help text. The registration methods
 * each append an Option whose reader closure checks a value and stores it in the caller's
 * variable. Parse then walks the arguments, finds each option by exact name, decides whether the
 * next argument is its value and runs the closure. Closures hold references to the caller's
 * variables, so those must still exist when Parse runs.
 */
#include "platform/device/OptionParser.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace Engine {

namespace {

constexpr size_t kHelpColumn = 23;  // where every option's help text starts

// Accepts the text only when all of it is one decimal number within the bounds; `out` is untouched
// on refusal.
bool ReadWhole(const std::string& text, int64_t minimum, int64_t maximum, int64_t& out) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno and never clears it, so an old error would otherwise
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // `end` stops at the first unread character, so "12x" is refused here.
    if (errno != 0 || *end != '\0' || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

// to_string writes six decimals, so the trailing zeros go first and then a bare point: 0.5 goes
// from "0.500000" to "0.5", and 1 from "1.000000" through "1." to "1".
std::string NumberText(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

OptionParser& OptionParser::Add(Option option) {
    options_.push_back(std::move(option));
    return *this;
}

OptionParser& OptionParser::Flag(const std::string& name, bool& set, std::string help) {
    // The assignment yields true, so a flag's reader never refuses.
    return Add({name, "", Takes::Nothing, [&set](const std::string&) { return set = true; }, "", std::move(help)});
}

OptionParser& OptionParser::Text(const std::string& name, const std::string& valueName, std::string& into,
                                 std::string help) {
    return Add({name, valueName, Takes::Required,
                [&into](const std::string& value) {
                    into = value;
                    return true;
                },
                "", std::move(help)});
}

OptionParser& OptionParser::Number(const std::string& name, const std::string& valueName, int64_t minimum,
                                   int64_t maximum, int64_t& into, std::string help, bool* given) {
    return WholeValue(
        name, valueName, minimum, maximum, [&into](int64_t value) { into = value; }, std::move(help),
        given);
}

OptionParser& OptionParser::WholeValue(const std::string& name, const std::string& valueName, int64_t minimum,
                                       int64_t maximum, std::function<void(int64_t)> store, std::string help,
                                       bool* given) {
    return Add({name, valueName, Takes::Required,
                [store = std::move(store), minimum, maximum, given](const std::string& value) {
                    int64_t read = 0;
                    if (!ReadWhole(value, minimum, maximum, read)) return false;
                    // Runs only after the range check, which is what lets the narrower Number
                    // overload cast without losing digits when its bounds fit the type.
                    store(read);
                    if (given) *given = true;
                    return true;
                },
                "a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum), std::move(help)});
}

OptionParser& OptionParser::Share(const std::string& name, const std::string& valueName, float minimum, float maximum,
                                  float& into, std::string help) {
    return Add({name, valueName, Takes::Required,
                [&into, minimum, maximum](const std::string& value) {
                    char* end = nullptr;
                    const float read = std::strtof(value.c_str(), &end);
                    // Written as a negated range so that NaN, which strtof accepts and which fails
                    // both comparisons, is refused. Empty text needs its own test because `end`
                    // would already be at the terminator.
                    if (value.empty() || *end != '\0' || !(read >= minimum && read <= maximum)) return false;
                    into = read;
                    return true;
                },
                "a number from " + NumberText(minimum) + " to " + NumberText(maximum), std::move(help)});
}

OptionParser& OptionParser::Value(const std::string& name, const std::string& valueName, Reader read,
                                  std::string takes, std::string help) {
    return Add({name, valueName, Takes::Required, std::move(read), std::move(takes), std::move(help)});
}

OptionParser& OptionParser::OptionalValue(const std::string& name, const std::string& valueName, bool& given,
                                          Reader read, std::string takes, std::string help) {
    return Add({name, valueName, Takes::Optional,
                [&given, read = std::move(read)](const std::string& value) {
                    given = true;
                    // An empty value means the option stood alone, which is accepted without
                    // asking `read`.
                    return value.empty() || read(value);
                },
                std::move(takes), std::move(help)});
}

OptionParser& OptionParser::AssetsOption(std::string& into, const std::string& whenNotGiven) {
    return Text("--assets", "DIR", into, "content folder (default: " + whenNotGiven + ")");
}

// The first match wins if a name was added twice. The pointer leads into `options_`, so adding an
// option may invalidate it.
const OptionParser::Option* OptionParser::Find(const std::string& name) const {
    for (const Option& option : options_) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Values are stored as they are read, so those before a failing argument stay set. An option given
// twice runs its reader twice, and the later value replaces the earlier.
bool OptionParser::Parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            helpAsked_ = true;
            // Parsing goes on after --help, so a later bad argument still returns false.
            continue;
        }
        const Option* option = Find(arg);
        if (!option) {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
        std::string value;
        if (option->takes == Takes::Required) {
            if (i + 1 >= argc) {
                error = arg + " needs a value (see --help)";
                return false;
            }
            // A required value is taken even when it starts with a dash, so "--seed -4" reaches
            // the range check instead of being seen as an unknown option.
            value = argv[++i];
        } else if (option->takes == Takes::Optional && i + 1 < argc && argv[i + 1][0] != '-') {
            value = argv[++i];
        }
        if (!option->read(value)) {
            error = arg + " takes " + option->refused + ", not '" + value + "'";
            return false;
        }
    }
    return true;
}

std::string OptionParser::Help() const {
    std::string text = usage_;
    auto entry = [&text](std::string named, std::string help) {
        named = "  " + named;
        // Pads to column 23: "  --help" is 8 characters and gets 15 spaces. A name too long for
        // the column gets one space, and its help starts further right.
        named += std::string(named.size() + 1 < kHelpColumn ? kHelpColumn - named.size() : 1, ' ');
        // The help's own line breaks continue under its first line.
        for (size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at + 1)) {
            help.insert(at + 1, std::string(kHelpColumn, ' '));
        }
        text += named + help + "\n";
    };
    entry("--help", "this text");
    for (const Option& option : options_) {
        std::string named = option.name;
        if (option.takes == Takes::Required) named += " " + option.valueName;
        if (option.takes == Takes::Optional) named += " [" + option.valueName + "]";
        entry(named, option.help);
    }
    return text;
}

}  // namespace Engine
