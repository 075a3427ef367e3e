/*
 * Turns UTF-8 text and font metrics into positioned glyphs and lines without drawing anything.
 * Build works in two passes: the first decodes, kerns and breaks, with x counted from each line's
 * start and baselines from zero; the second moves everything into the rect once the block's height
 * is known. NextCodepoint is the decoder shared by Build and MeasureWidth, and EndLine closes
 * lines strictly in order. Lines refer to glyphs by index range, so the two vectors have to be cut
 * or moved together. y grows upwards, so later lines have lower baselines.
 */
#include "platform/ui/TextLayout.h"

#include "platform/device/Utf8.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Font.h"

namespace Engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

// Expects `index` to be inside the string. Each path moves it by at least one byte, so a loop over
// bad input still ends. A malformed sequence skips just its lead byte, and the bytes after it are
// decoded afresh.
uint32_t TextLayout::NextCodepoint(const std::string& utf8, size_t& index) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(index);
    int length = 0;
    uint32_t value = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++index;
        return kReplacement;
    }
    // A sequence cut off by the end of the string must be caught before its continuation bytes are
    // read.
    if (index + static_cast<size_t>(length) > utf8.size()) {
        ++index;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(index + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++index;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82, then
        // 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    index += static_cast<size_t>(length);
    return value;
}

// Each '\n' closes a line and the widest one wins. Trailing spaces count here, unlike in a
// TextLine's width.
float TextLayout::MeasureWidth(const Font& font, const std::string& utf8, float fontSize) {
    float width = 0.0f;
    float widest = 0.0f;
    uint32_t previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t c = NextCodepoint(utf8, i);
        if (c == '\n') {
            widest = Mathf::Max(widest, width);
            width = 0.0f;
            previous = 0;
            continue;
        }
        if (previous) width += font.Kerning(previous, c, fontSize);
        width += font.Advance(c, fontSize);
        previous = c;
    }
    return Mathf::Max(widest, width);
}

// The range is [first, end), and glyph x must still be relative to the line's start. The width is
// the right edge of the last glyph that is not a space, so trailing spaces do not push centred or
// right-aligned text aside. The baseline depends on how many lines are already stored: with a line
// height of 12 the third line gets -24.
void TextLayout::EndLine(int first, int end, float lineHeight) {
    TextLine line;
    line.firstGlyph = first;
    line.glyphCount = end - first;
    float width = 0.0f;
    for (int i = first; i < end; ++i) {
        const TextGlyph& g = glyphs_[static_cast<size_t>(i)];
        if (!IsSpace(g.codepoint)) width = g.x + g.advance;
    }
    line.width = width;
    line.baseline = -static_cast<float>(lines_.size()) * lineHeight;
    lines_.push_back(line);
}

void TextLayout::Build(const Font& font, const std::string& utf8, const TextLayoutSettings& settings,
                       const UiRect& rect) {
    glyphs_.clear();
    lines_.clear();
    const float size = settings.fontSize;
    const float lineHeight = font.LineHeight(size) * settings.lineSpacing;
    const float maxWidth = rect.width;

    // Pass 1: glyphs with x measured from their line's start, lines with baselines from the first line's.
    int lineStart = 0;
    int breakAt = -1;  // first glyph after the last space of the line
    float pen = 0.0f;
    uint32_t previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t c = NextCodepoint(utf8, i);
        // Dropping '\r' makes "\r\n" count as a single line break.
        if (c == '\r') continue;
        if (c == '\n') {
            EndLine(lineStart, static_cast<int>(glyphs_.size()), lineHeight);
            lineStart = static_cast<int>(glyphs_.size());
            breakAt = -1;
            pen = 0.0f;
            previous = 0;
            continue;
        }
        const float kern = previous ? font.Kerning(previous, c, size) : 0.0f;
        const float advance = font.Advance(c, size);
        // Wrapping needs at least one glyph on the line. Without this, a rect narrower than one
        // character would produce empty lines.
        const bool hasContent = static_cast<int>(glyphs_.size()) > lineStart;
        // A space never starts a new line; it hangs past the edge and stays with the line it ends.
        // The small tolerance keeps rounding from breaking a text whose width equals the rect's.
        if (settings.wrap && !IsSpace(c) && hasContent && pen + kern + advance > maxWidth + 1e-3f) {
            // Break at the last space when there is one, else inside the word.
            const int carryFrom = breakAt > lineStart ? breakAt : static_cast<int>(glyphs_.size());
            EndLine(lineStart, carryFrom, lineHeight);
            // Glyphs of the unfinished word move to the new line and are shifted to start at 0.
            // With advances of 10 and a width of 50, the second b of "aaa bbb" would end at 60:
            // the line closes after the space with width 30, the first b moves from 40 to 0, and
            // the second lands at 10.
            const float shift = carryFrom < static_cast<int>(glyphs_.size()) ? glyphs_[static_cast<size_t>(carryFrom)].x : 0.0f;
            for (size_t g = static_cast<size_t>(carryFrom); g < glyphs_.size(); ++g) glyphs_[g].x -= shift;
            lineStart = carryFrom;
            breakAt = -1;
            pen = glyphs_.size() > static_cast<size_t>(lineStart) ? glyphs_.back().x + glyphs_.back().advance : 0.0f;
            glyphs_.push_back({c, pen, 0.0f, advance});
            pen += advance;
            previous = c;
            continue;
        }
        pen += kern;
        glyphs_.push_back({c, pen, 0.0f, advance});
        pen += advance;
        if (IsSpace(c)) breakAt = static_cast<int>(glyphs_.size());
        previous = c;
    }
    // The last line has no '\n' to close it. This also gives an empty text one empty line, so its
    // caret gets a proper baseline.
    EndLine(lineStart, static_cast<int>(glyphs_.size()), lineHeight);

    // Pass 2: the block's vertical place, then each line's horizontal place.
    const float ascent = font.Ascent(size);
    const float descent = font.Descent(size);
    // Lines are kept while their bottom stays within the height. With ascent 8, descent 2, line
    // height 12 and room for 25, the bottoms are 10, 22 and 34, so two lines stay. Glyphs are cut
    // at the end of the last kept line, or all dropped when no line fits.
    if (settings.truncate) {
        const float room = rect.height;
        size_t fits = 0;
        while (fits < lines_.size() && static_cast<float>(fits) * lineHeight + ascent + descent <= room + 1e-3f) ++fits;
        if (fits < lines_.size()) {
            const int kept = fits ? lines_[fits - 1].firstGlyph + lines_[fits - 1].glyphCount : 0;
            lines_.resize(fits);
            glyphs_.resize(static_cast<size_t>(kept));
        }
    }
    const float blockHeight = lines_.empty() ? 0.0f : static_cast<float>(lines_.size() - 1) * lineHeight + ascent + descent;
    const Vec2 align = AlignmentFraction(settings.alignment);
    // The alignment shares out the free height: a block of 40 in a rect of 100 starting at 0,
    // aligned to the middle, has its top at 70. When the block is taller than the rect the free
    // height is negative, and upper alignment lets it run over the bottom edge.
    const float blockTop = rect.YMin() + blockHeight + (rect.height - blockHeight) * align.y;
    const float firstBaseline = blockTop - ascent;
    float widest = 0.0f;
    for (TextLine& line : lines_) {
        line.baseline += firstBaseline;
        line.left = rect.XMin() + (rect.width - line.width) * align.x;
        widest = Mathf::Max(widest, line.width);
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            glyphs_[static_cast<size_t>(g)].x += line.left;
            glyphs_[static_cast<size_t>(g)].baseline = line.baseline;
        }
    }
    size_ = {widest, blockHeight};
    if (lines_.empty()) {
        caret_ = {rect.XMin(), firstBaseline};
    } else {
        const TextLine& last = lines_.back();
        float x = last.left;
        // The caret follows the last glyph even when that is a space, so it moves as spaces are
        // typed although the line's width ignores them.
        if (last.glyphCount > 0) {
            const TextGlyph& g = glyphs_[static_cast<size_t>(last.firstGlyph + last.glyphCount - 1)];
            x = g.x + g.advance;
        }
        caret_ = {x, last.baseline};
    }
}

// An index out of range gives an empty string. The text is encoded again from the glyphs, so a
// trailing space is included and invalid input comes out as U+FFFD.
std::string TextLayout::LineText(int index) const {
    std::string out;
    if (index < 0 || index >= static_cast<int>(lines_.size())) return out;
    const TextLine& line = lines_[static_cast<size_t>(index)];
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
        Utf8::Append(glyphs_[static_cast<size_t>(g)].codepoint, out);
    }
    return out;
}

}  // namespace Engine
