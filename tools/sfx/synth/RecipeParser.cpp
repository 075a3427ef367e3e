/*
 * Turns recipe text into a checked Recipe, or into one error message that names the place of the
 * first problem. Text flows line by line: each line is split into words, then either opens a block
 * or is read as a field of the block opened last, so the order of lines matters. The current block
 * and line number are shared by the reading methods, and a failure anywhere stops the run with
 * false. Names that refer to other blocks are resolved in a last pass, so a pattern may come
 * before its instrument. The sequencer relies on that pass, because it looks names up without
 * testing the result.
 */
#include "synth/RecipeParser.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace OrvekGames::Audio::Synth {

namespace {

// Ties a field's name in the text to the member it sets and the inclusive limits of its value. The
// pointer to member lets one loop in VoiceField serve the whole table, so a new plain number field
// needs just another row.
struct RangeField {
    const char* name;
    double VoiceParams::*member;
    double min;
    double max;
};

// The voice fields a layer or an instrument may set, with the values that make sense for them.
constexpr RangeField kVoiceFields[] = {
    {"duty", &VoiceParams::duty, 0.0, 1.0},
    {"dutySweep", &VoiceParams::dutySweep, -10.0, 10.0},
    {"slide", &VoiceParams::slide, -40.0, 40.0},
    {"slideAccel", &VoiceParams::slideAccel, -200.0, 200.0},
    {"minFreq", &VoiceParams::minFrequency, 1.0, 20000.0},
    {"jump", &VoiceParams::jumpRatio, 0.1, 10.0},
    {"jumpAt", &VoiceParams::jumpAt, 0.0, 30.0},
    {"vibrato", &VoiceParams::vibratoDepth, 0.0, 12.0},
    {"vibratoSpeed", &VoiceParams::vibratoSpeed, 0.0, 60.0},
    {"vibratoDelay", &VoiceParams::vibratoDelay, 0.0, 30.0},
    {"detune", &VoiceParams::detune, 0.0, 100.0},
    {"attack", &VoiceParams::attack, 0.0, 30.0},
    {"sustain", &VoiceParams::sustain, 0.0, 30.0},
    {"punch", &VoiceParams::punch, 0.0, 4.0},
    {"decay", &VoiceParams::decay, 0.0, 30.0},
    {"fade", &VoiceParams::fade, 0.0, 200.0},
    {"lowpass", &VoiceParams::lowpass, 0.0, 24000.0},
    {"lowpassSweep", &VoiceParams::lowpassSweep, -40.0, 40.0},
    {"resonance", &VoiceParams::resonance, 0.0, 0.9},
    {"highpass", &VoiceParams::highpass, 0.0, 24000.0},
    {"volume", &VoiceParams::volume, 0.0, 4.0},
};

// Longer than any tune needs, and short enough that a slip in a recipe cannot eat the memory.
constexpr double kLongestSongSeconds = 600.0;

// The block that a line without an opening keyword belongs to. None holds only until the 'effect'
// or 'song' line is read; nothing sets it again, so Check can take it as the sign of a file
// without content.
enum class Block { None,
                   Effect,
                   Song,
                   Layer,
                   Instrument,
                   Pattern,
                   Section };

// Splits on whitespace, which also drops the carriage return that getline leaves at the end of a
// CRLF line. A comment begins only where '#' is the first character of a word, so the sharps in
// "F#3" and "5#" survive. A blank or comment-only line gives an empty list.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        if (word[0] == '#') break;
        words.push_back(word);
    }
    return words;
}

// Accepts the text only if strtod consumes all of it, so "12x" fails. The errno test refuses
// out-of-range values such as 1e400, and isfinite refuses "inf" and "nan", which strtod would
// otherwise accept. `value` may be overwritten even when the result is false.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && errno == 0 && std::isfinite(value);
}

// Matches the exact lower-case name and leaves `wave` as it was when there is no match.
bool ParseWave(const std::string& text, Waveform& wave) {
    static const struct {
        const char* name;
        Waveform wave;
    } kWaves[] = {{"square", Waveform::Square}, {"saw", Waveform::Saw}, {"sine", Waveform::Sine}, {"triangle", Waveform::Triangle}, {"noise", Waveform::Noise}};
    for (const auto& w : kWaves) {
        if (text == w.name) {
            wave = w.wave;
            return true;
        }
    }
    return false;
}

// "I" .. "VII" in either case; the chord's quality comes from the scale.
int RomanValue(const std::string& text) {
    // The position in this table plus one is the degree, so "IV" is lowered to "iv" and gives 4.
    // Zero means the text is no numeral, which ParseStep turns into an error. The cast to unsigned
    // char is needed because tolower is undefined for negative char values.
    static const char* kNumerals[] = {"i", "ii", "iii", "iv", "v", "vi", "vii"};
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 7; ++i) {
        if (lower == kNumerals[i]) return i + 1;
    }
    return 0;
}

// Octave marks at the end of a token: each ' raises an octave, each , lowers one.
std::string TakeOctaveMarks(std::string token, int& octave) {
    octave = 0;
    // Marks are taken from the back and add up, so "5''," leaves "5" with an octave of +1. They
    // must come last in the token: in "5'#" the final '#' stops the loop at once, and ParseStep
    // then refuses the remainder.
    while (!token.empty() && (token.back() == '\'' || token.back() == ',')) {
        octave += token.back() == '\'' ? 1 : -1;
        token.pop_back();
    }
    return token;
}

// Reads one token by trying the fixed symbols first, then a degree, then a chord. The step is
// reset first, so a lone "." needs no more work: a rest is the default kind. On false the step may
// be half filled and must be thrown away, as PatternSteps does.
bool ParseStep(const std::string& token, Step& step) {
    step = Step{};
    if (token == ".") return true;
    if (token == "-") {
        step.kind = Step::Kind::Hold;
        return true;
    }
    if (token == "x" || token == "o") {
        step.kind = Step::Kind::Hit;
        step.velocity = token == "x" ? 1.0 : 0.55;
        return true;
    }
    // Octave marks come off before the rest is read, so the accidental or the 7 is then at the
    // end. "5#'" becomes "5#" with octave 1, then degree 5 with accidental +1.
    std::string body = TakeOctaveMarks(token, step.octave);
    if (body.empty()) return false;
    if (std::isdigit(static_cast<unsigned char>(body[0]))) {
        if (body[0] < '1' || body[0] > '7') return false;
        step.kind = Step::Kind::Note;
        step.degree = body[0] - '0';
        const std::string rest = body.substr(1);
        if (rest == "#") {
            step.accidental = 1;
        } else if (rest == "b") {
            step.accidental = -1;
        } else if (!rest.empty()) {
            return false;
        }
        return true;
    }
    // A trailing 7 asks for the fourth chord note and must go before the numeral is looked up.
    // "V7," gives octave -1, then seventh, then "V", which is degree 5.
    if (body.size() > 1 && body.back() == '7') {
        step.seventh = true;
        body.pop_back();
    }
    step.degree = RomanValue(body);
    step.kind = Step::Kind::Chord;
    return step.degree != 0;
}

// Holds the state of one parse. Run is meant for a single text per object, since the recipe, the
// line number and the current block carry on from line to line and are not reset.
class Parser {
public:
    Parser(const std::string& sourceName) { recipe.source = sourceName; }

    // Counts every line, blank ones included, so messages match what an editor shows. The first
    // failing line ends the run, which keeps `error` about the earliest problem, and Check runs
    // only when all lines were accepted.
    bool Run(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            ++lineNumber;
            const std::vector<std::string> words = SplitWords(line);
            if (words.empty()) continue;
            if (!Line(words)) return false;
        }
        return Check();
    }

    // Complete only after Run has returned true; after a failure it holds whatever was read up to
    // that point, and `error` says why.
    Recipe recipe;
    std::string error;

private:
    // Builds the message and returns false, so callers can write `return Fail(...)`. An `atLine`
    // of 0 means the line being read; checks made after reading pass the stored line of the block
    // at fault instead.
    bool Fail(const std::string& field, const std::string& problem, int atLine = 0) {
        std::ostringstream out;
        out << recipe.source << ':' << (atLine ? atLine : lineNumber) << ": field '" << field << "': " << problem;
        error = out.str();
        return false;
    }

    // Opening keywords are tested before the current block is considered, so they end any block
    // without a closing mark. This also means they can't serve as field names or as the first step
    // on a pattern line.
    bool Line(const std::vector<std::string>& words) {
        const std::string& key = words[0];
        if (key == "effect" || key == "song") return OpenKind(key, words);
        // Must come before the other keywords: recipe.kind starts out as Effect, so without this
        // test a file could open a layer with no 'effect' line.
        if (block == Block::None) return Fail(key, "the file must start with 'effect' or 'song'");
        if (key == "layer") return OpenLayer(words);
        if (key == "instrument") return OpenInstrument(words);
        if (key == "pattern") return OpenPattern(words);
        if (key == "section") return OpenSection(words);
        if (key == "order") return AddOrder(words);
        switch (block) {
            case Block::Effect:
            case Block::Song:
                return HeaderField(words);
            case Block::Layer:
                return LayerField(words);
            case Block::Instrument:
                return InstrumentField(words);
            case Block::Pattern:
                return PatternSteps(words);
            case Block::Section:
                return SectionField(words);
            case Block::None:
                break;
        }
        return Fail(key, "is not expected here");
    }

    // Accepted once, as the first line with content. It also picks the default sample rate, 22050
    // for an effect and 44100 for a song, which a later 'rate' line can replace.
    bool OpenKind(const std::string& key, const std::vector<std::string>& words) {
        if (block != Block::None) return Fail(key, "a file holds one effect or one song, and it comes first");
        if (words.size() != 1) return Fail(key, "takes no value");
        recipe.kind = key == "effect" ? Recipe::Kind::Effect : Recipe::Kind::Song;
        recipe.sampleRate = key == "effect" ? 22050 : 44100;
        block = key == "effect" ? Block::Effect : Block::Song;
        return true;
    }

    bool RequireSong(const std::string& key) {
        if (recipe.kind != Recipe::Kind::Song) return Fail(key, "belongs in a song, and this file is an effect");
        return true;
    }

    // Adds a layer with default values; the fields that follow change it in place through
    // layers.back(). From here an effect has no way back to its header, so fields such as 'rate'
    // or 'peak' must stand before the first layer.
    bool OpenLayer(const std::vector<std::string>& words) {
        if (recipe.kind != Recipe::Kind::Effect) return Fail("layer", "belongs in an effect, and this file is a song");
        if (words.size() != 1) return Fail("layer", "takes no value");
        recipe.layers.emplace_back();
        block = Block::Layer;
        return true;
    }

    bool OpenInstrument(const std::vector<std::string>& words) {
        if (!RequireSong("instrument")) return false;
        if (words.size() != 2) return Fail("instrument", "expected one name");
        // Names must be unique within their own list, because every later lookup takes the first
        // match. An instrument and a pattern may still share a name, as their lists are searched
        // separately.
        for (const Instrument& i : recipe.instruments) {
            if (i.name == words[1]) return Fail("instrument", "'" + words[1] + "' is already defined");
        }
        Instrument instrument;
        instrument.name = words[1];
        // Stored now because a problem found by Check comes up after the last line, when
        // lineNumber no longer points here.
        instrument.line = lineNumber;
        recipe.instruments.push_back(instrument);
        block = Block::Instrument;
        return true;
    }

    bool OpenPattern(const std::vector<std::string>& words) {
        if (!RequireSong("pattern")) return false;
        if (words.size() != 3) return Fail("pattern", "expected a name and an instrument");
        for (const Pattern& p : recipe.patterns) {
            if (p.name == words[1]) return Fail("pattern", "'" + words[1] + "' is already defined");
        }
        Pattern pattern;
        pattern.name = words[1];
        // Not looked up yet, since the instrument may be defined further down; Check does it once
        // everything has been read.
        pattern.instrument = words[2];
        pattern.line = lineNumber;
        recipe.patterns.push_back(pattern);
        block = Block::Pattern;
        return true;
    }

    bool OpenSection(const std::vector<std::string>& words) {
        if (!RequireSong("section")) return false;
        if (words.size() != 2) return Fail("section", "expected one name");
        for (const Section& s : recipe.sections) {
            if (s.name == words[1]) return Fail("section", "'" + words[1] + "' is already defined");
        }
        Section section;
        section.name = words[1];
        section.line = lineNumber;
        recipe.sections.push_back(section);
        block = Block::Section;
        return true;
    }

    bool AddOrder(const std::vector<std::string>& words) {
        if (!RequireSong("order")) return false;
        if (words.size() < 2) return Fail("order", "expected one or more section names");
        // Several 'order' lines append to one list. Only the first line's number is kept, and
        // errors about the order point there even if the bad name is on a later line.
        if (orderLine == 0) orderLine = lineNumber;
        recipe.order.insert(recipe.order.end(), words.begin() + 1, words.end());
        // Returning to the song block lets header fields such as 'tempo' follow an 'order' line,
        // whereas after an instrument, pattern or section they would be read as that block's
        // fields.
        block = Block::Song;
        return true;
    }

    // Both limits are allowed values. The number is stored in `value` before the range test, often
    // straight into the recipe, which does no harm because a failure makes Parse discard the whole
    // recipe.
    bool Number(const std::vector<std::string>& words, double min, double max, double& value) {
        if (words.size() != 2) return Fail(words[0], "expected one value");
        if (!ParseNumber(words[1], value)) return Fail(words[0], "expected a number, got '" + words[1] + "'");
        if (value < min || value > max) {
            std::ostringstream range;
            range << "expected a number from " << min << " to " << max << ", got " << words[1];
            return Fail(words[0], range.str());
        }
        return true;
    }

    // Reads through a double, so "4.0" is accepted and "4.5" is not. The range is checked before
    // the cast, so the value fits an int, and `value` changes only on success.
    bool Integer(const std::vector<std::string>& words, int min, int max, int& value) {
        double number = 0;
        if (!Number(words, min, max, number)) return false;
        if (number != std::floor(number)) return Fail(words[0], "expected a whole number, got " + words[1]);
        value = static_cast<int>(number);
        return true;
    }

    bool HeaderField(const std::vector<std::string>& words) {
        const std::string& key = words[0];
        double number = 0;
        if (key == "rate") return Integer(words, 8000, 96000, recipe.sampleRate);
        if (key == "peak") return Number(words, -40.0, -0.1, recipe.peakDb);
        if (key == "drive") return Number(words, 0.0, 24.0, recipe.driveDb);
        if (key == "seed") {
            // Read as a number rather than with Integer because the upper limit, the largest
            // uint32_t, does not fit an int. A double holds it exactly, so the cast stays in
            // range.
            if (!Number(words, 0, 4294967295.0, number)) return false;
            recipe.seed = static_cast<uint32_t>(number);
            return true;
        }
        // The fields below are known only in a song. In an effect, 'tempo' falls through to the
        // last line and is reported as not being an effect field.
        if (recipe.kind == Recipe::Kind::Song) {
            if (key == "tempo") return Number(words, 30.0, 300.0, recipe.tempo);
            if (key == "steps") return Integer(words, 1, 16, recipe.stepsPerBeat);
            if (key == "beats") return Integer(words, 1, 16, recipe.beatsPerBar);
            if (key == "swing") return Number(words, 0.0, 0.5, recipe.swing);
            if (key == "humanize") return Number(words, 0.0, 0.5, recipe.humanize);
            if (key == "key") {
                if (words.size() != 2 || !MusicTheory::ParseNoteName(words[1], recipe.keyNote)) {
                    return Fail(key, "expected a note name such as C4 or F#3");
                }
                return true;
            }
            if (key == "scale") {
                if (words.size() == 2 && (words[1] == "major" || words[1] == "minor")) {
                    recipe.scale = words[1] == "major" ? Scale::Major : Scale::Minor;
                    return true;
                }
                return Fail(key, "expected major or minor");
            }
        }
        return Fail(key, recipe.kind == Recipe::Kind::Song ? "is not a song field" : "is not an effect field");
    }

    // Separates two outcomes: false means the field was recognised but its value was bad, with
    // `error` already set. True with `known` false means the name is not a voice field, and the
    // caller reports it in the words of its own block.
    bool VoiceField(const std::vector<std::string>& words, VoiceParams& voice, bool& known) {
        known = true;
        const std::string& key = words[0];
        if (key == "wave") {
            if (words.size() != 2 || !ParseWave(words[1], voice.wave)) {
                return Fail(key, "expected square, saw, sine, triangle or noise");
            }
            return true;
        }
        if (key == "freq") {
            int note = 0;
            // A note name is tried first. Anything else goes on to Number, which accepts plain
            // hertz and words the error for a missing or unreadable value.
            if (words.size() == 2 && MusicTheory::ParseNoteName(words[1], note)) {
                voice.frequency = MusicTheory::NoteFrequency(note);
                return true;
            }
            return Number(words, 1.0, 20000.0, voice.frequency);
        }
        for (const RangeField& field : kVoiceFields) {
            if (key == field.name) return Number(words, field.min, field.max, voice.*field.member);
        }
        known = false;
        return true;
    }

    bool LayerField(const std::vector<std::string>& words) {
        // back() is valid because the Layer block is entered only by OpenLayer, right after it
        // adds one. The reference is fetched anew for each line, since adding an element can move
        // the vector's storage.
        Layer& layer = recipe.layers.back();
        if (words[0] == "at") return Number(words, 0.0, 60.0, layer.at);
        bool known = false;
        if (!VoiceField(words, layer.voice, known)) return false;
        return known || Fail(words[0], "is not a layer field");
    }

    bool InstrumentField(const std::vector<std::string>& words) {
        Instrument& instrument = recipe.instruments.back();
        if (words[0] == "octave") return Integer(words, -4, 4, instrument.octave);
        if (words[0] == "length") {
            if (words.size() == 2 && (words[1] == "note" || words[1] == "fixed")) {
                // 'note' makes the sequencer replace the voice's sustain with one fitted to each
                // note; 'fixed' leaves the sustain given in the recipe.
                instrument.gated = words[1] == "note";
                return true;
            }
            return Fail(words[0], "expected note or fixed");
        }
        bool known = false;
        if (!VoiceField(words, instrument.voice, known)) return false;
        return known || Fail(words[0], "is not an instrument field");
    }

    bool PatternSteps(const std::vector<std::string>& words) {
        Pattern& pattern = recipe.patterns.back();
        // The first word is a step too, not a field name, so the loop starts at words[0]. Further
        // lines append to the same pattern, which lets a long one be split over several lines.
        for (const std::string& token : words) {
            if (token == "|") continue;  // a bar line, for the reader
            Step step;
            if (!ParseStep(token, step)) {
                return Fail("pattern " + pattern.name,
                            "'" + token + "' is not a step (., -, x, o, a degree 1-7 or a chord I-VII)");
            }
            pattern.steps.push_back(step);
        }
        return true;
    }

    bool SectionField(const std::vector<std::string>& words) {
        Section& section = recipe.sections.back();
        if (words[0] == "bars") return Integer(words, 1, 256, section.bars);
        if (words[0] == "play") {
            if (words.size() < 2) return Fail("play", "expected one or more pattern names");
            // Repeated 'play' lines add up. A pattern named twice is kept twice, and the sequencer
            // then plays it twice at the same time.
            section.patterns.insert(section.patterns.end(), words.begin() + 1, words.end());
            return true;
        }
        return Fail(words[0], "is not a section field");
    }

    // Returns a pointer into the vector, valid until the vector changes, or null when no item has
    // the name.
    template <typename T>
    static const T* Find(const std::vector<T>& items, const std::string& name) {
        for (const T& item : items) {
            if (item.name == name) return &item;
        }
        return nullptr;
    }

    // Tests what can't be judged from a single line: missing parts, names that refer to nothing
    // and the total length. Tests without a line of their own report the last line read.
    bool Check() {
        if (block == Block::None) return Fail("effect", "the file is empty; it must start with 'effect' or 'song'", 1);
        if (recipe.kind == Recipe::Kind::Effect) {
            if (recipe.layers.empty()) return Fail("layer", "an effect needs at least one layer");
            return true;
        }
        for (const Pattern& pattern : recipe.patterns) {
            // An empty pattern must be refused because the sequencer takes step positions modulo
            // the pattern's length, and a length of zero would divide by zero.
            if (pattern.steps.empty()) return Fail("pattern " + pattern.name, "has no steps", pattern.line);
            if (!Find(recipe.instruments, pattern.instrument)) {
                return Fail("pattern " + pattern.name, "names no instrument '" + pattern.instrument + "'",
                            pattern.line);
            }
        }
        for (const Section& section : recipe.sections) {
            if (section.patterns.empty()) return Fail("play", "section " + section.name + " plays nothing", section.line);
            for (const std::string& name : section.patterns) {
                if (!Find(recipe.patterns, name)) {
                    return Fail("play", "section " + section.name + " names no pattern '" + name + "'", section.line);
                }
            }
        }
        if (recipe.order.empty()) return Fail("order", "a song needs an order of sections");
        double steps = 0.0;
        for (const std::string& name : recipe.order) {
            const Section* section = Find(recipe.sections, name);
            if (!section) return Fail("order", "names no section '" + name + "'", orderLine);
            // Counted in double so that a long order can't overflow an integer. A section named
            // several times in the order counts each time.
            steps += static_cast<double>(section->bars) * recipe.beatsPerBar * recipe.stepsPerBeat;
        }
        // One section of 8 bars with 4 beats and 4 steps is 128 steps; at tempo 120 that is 128 *
        // 60 / 120 / 4 = 16 seconds. Exactly 600 seconds is still accepted.
        const double seconds = steps * 60.0 / recipe.tempo / recipe.stepsPerBeat;
        if (seconds > kLongestSongSeconds) {
            std::ostringstream problem;
            problem << "the song would last " << std::lround(seconds) << " s, and " << kLongestSongSeconds
                    << " s is the longest a song may be";
            return Fail("order", problem.str(), orderLine);
        }
        return true;
    }

    Block block = Block::None;
    int lineNumber = 0;
    int orderLine = 0;
};

}  // namespace

// Fills exactly one side of the result: the recipe on success, the error otherwise. A half-read
// recipe is never handed out, so callers can test the optional alone.
RecipeResult RecipeParser::Parse(const std::string& text, const std::string& source) {
    Parser parser(source);
    RecipeResult result;
    if (parser.Run(text)) {
        result.recipe = std::move(parser.recipe);
    } else {
        result.error = parser.error;
    }
    return result;
}

// An unreadable path gives a message without a line or field, unlike the errors from Parse. An
// empty file reads as empty text, and Parse then reports it as empty.
RecipeResult RecipeParser::ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RecipeResult result;
        result.error = path + ": cannot be read";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace OrvekGames::Audio::Synth
