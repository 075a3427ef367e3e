#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/ui/UiAlignment.h"
#include "platform/ui/UiRect.h"

namespace Engine {

class Font;

struct TextLayoutSettings {
    float fontSize = 40.0f;
    UiAlignment alignment = UiAlignment::UpperLeft;
    /// Break lines at spaces (or inside a word longer than the width) to stay within the rect's width.
    bool wrap = true;
    /// A multiple of the font's line height.
    float lineSpacing = 1.0f;
    /// Drop the lines that do not fit the rect's height (otherwise they run over its edge).
    bool truncate = false;
};

/// One laid-out character: its pen position on its line's baseline, in the rect's space.
struct TextGlyph {
    uint32_t codepoint = 0;
    float x = 0.0f;
    float baseline = 0.0f;
    float advance = 0.0f;
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float left = 0.0f;   // where the line starts (after alignment)
    float width = 0.0f;  // without trailing spaces
    float baseline = 0.0f;
};

/// Text laid out in a rect with a font's metrics: lines broken at spaces, each line aligned, the block
/// aligned vertically. Needs no GPU, so layouts can be checked headless.
class TextLayout {
public:
    /// Lays out UTF-8 text (invalid bytes read as U+FFFD; '\n' starts a new line) inside `rect`.
    void Build(const Font& font, const std::string& utf8, const TextLayoutSettings& settings, const UiRect& rect);

    const std::vector<TextGlyph>& Glyphs() const { return glyphs_; }
    const std::vector<TextLine>& Lines() const { return lines_; }
    /// The text of line `index` as UTF-8.
    std::string LineText(int index) const;
    /// Width of the widest line and height of the block of lines.
    Vec2 Size() const { return size_; }
    /// Where a caret after the last character stands: x on the last line, and that line's baseline.
    Vec2 CaretPosition() const { return caret_; }

    /// The width of the text on one line, without breaking.
    static float MeasureWidth(const Font& font, const std::string& utf8, float fontSize);
    /// Decodes the code point at `index` and moves `index` past it; invalid bytes give U+FFFD.
    static uint32_t NextCodepoint(const std::string& utf8, size_t& index);

private:
    void EndLine(int first, int end, float lineHeight);

    std::vector<TextGlyph> glyphs_;
    std::vector<TextLine> lines_;
    Vec2 size_;
    Vec2 caret_;
};

}  // namespace Engine
