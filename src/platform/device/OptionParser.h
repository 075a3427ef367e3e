#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

/// The command line of the game and of its tools: each program lists its options once (name, value,
/// help), and the same table reads the arguments and writes the --help text. Errors name the option:
/// "--frames needs a value", "--seed takes a number from 0 to 4294967295, not '-4'", "unknown option
/// '--frobnicate' (see --help)".
class OptionParser {
public:
    /// Reads a value into its option's place; false refuses it.
    using Reader = std::function<bool(const std::string& value)>;

    /// `usage`: the lines --help prints above the options (ending with a blank line).
    explicit OptionParser(std::string usage) : usage_(std::move(usage)) {}

    /// --name alone sets `set`.
    OptionParser& Flag(const std::string& name, bool& set, std::string help);
    /// --name TEXT.
    OptionParser& Text(const std::string& name, const std::string& valueName, std::string& into, std::string help);
    /// --name N, a whole number from `minimum` to `maximum`; `given` (when not null) tells it was given.
    OptionParser& Number(const std::string& name, const std::string& valueName, int64_t minimum, int64_t maximum,
                         int64_t& into, std::string help, bool* given = nullptr);
    /// The same into a narrower whole number (the bounds must fit it).
    template <class Whole>
    OptionParser& Number(const std::string& name, const std::string& valueName, int64_t minimum, int64_t maximum,
                         Whole& into, std::string help, bool* given = nullptr) {
        return WholeValue(
            name, valueName, minimum, maximum,
            [&into](int64_t value) { into = static_cast<Whole>(value); }, std::move(help), given);
    }
    /// --name X, a number from `minimum` to `maximum`.
    OptionParser& Share(const std::string& name, const std::string& valueName, float minimum, float maximum, float& into,
                        std::string help);
    /// --name VALUE read by `read`; a refused value is reported as "--name takes `takes`, not 'VALUE'".
    OptionParser& Value(const std::string& name, const std::string& valueName, Reader read, std::string takes,
                        std::string help);
    /// --name [VALUE]: `given` is set, and a following argument that is no option is read by `read`.
    OptionParser& OptionalValue(const std::string& name, const std::string& valueName, bool& given, Reader read,
                                std::string takes, std::string help);

    /// Reads argv[1..]; false with the message on the first unknown option or refused value.
    bool Parse(int argc, const char* const* argv, std::string& error);
    /// --help or -h was given.
    bool HelpAsked() const { return helpAsked_; }
    /// The usage lines, then one entry an option, its help text aligned in one column.
    std::string Help() const;

    /// The options every program shares, with the same names and help texts.
    OptionParser& AssetsOption(std::string& into, const std::string& whenNotGiven);
    template <class Whole>
    OptionParser& SeedOption(Whole& into, const std::string& whatItSeeds, bool* given = nullptr) {
        return Number("--seed", "N", 0, 4294967295LL, into, "seed of " + whatItSeeds, given);
    }

private:
    enum class Takes { Nothing,
                       Required,
                       Optional };
    struct Option {
        std::string name;
        std::string valueName;
        Takes takes = Takes::Nothing;
        Reader read;
        std::string refused;  // what a refused value is told it should be
        std::string help;
    };
    OptionParser& Add(Option option);
    OptionParser& WholeValue(const std::string& name, const std::string& valueName, int64_t minimum, int64_t maximum,
                             std::function<void(int64_t)> store, std::string help, bool* given);
    const Option* Find(const std::string& name) const;

    std::string usage_;
    std::vector<Option> options_;
    bool helpAsked_ = false;
};

}  // namespace Engine
