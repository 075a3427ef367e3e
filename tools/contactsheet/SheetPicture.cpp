/*
 * Builds a picture in memory as one block of RGB bytes, rows top-down and three bytes a pixel, and
 * hands it to the PNG encoder at the end. The constructor fixes the sheet's size and the letter
 * sizes from the layout, and TileX and TileY turn a tile index into pixels for the drawing
 * methods. Flat colour, bands, letters and rings go through Fill, which clips to the sheet, while
 * PutTile writes its averaged pixels straight into the buffer. Later drawing covers earlier
 * drawing, so a ring has to come after the picture it marks.
 */
#include "SheetPicture.h"

#include <algorithm>
#include <cctype>

#include "platform/render/ImageEncoder.h"

namespace ContactSheet {

namespace {

constexpr int kGap = 8;  // between tiles and around the sheet
constexpr Rgb kGround{28, 26, 34};
constexpr Rgb kShadow{0, 0, 0};
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

/// Pixel letters five wide and seven high, '#' for a lit pixel.
struct GlyphRows {
    // Letters are stored in upper case, because GlyphOf raises the character before it compares; a
    // lower-case entry would never be found.
    char c;
    // Every row needs kGlyphWidth characters: Glyph indexes them without looking at the string's
    // length.
    const char* rows[kGlyphHeight];
};

const GlyphRows kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

// Looks the character up in upper case and falls back to the dash. The fallback calls itself once
// more, so the table must keep its '-' entry or the call would never end. The cast to unsigned
// char matters because toupper is undefined for negative values other than EOF. Text is taken byte
// by byte, so a two-byte UTF-8 character shows as two dashes.
const GlyphRows& GlyphOf(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const GlyphRows& glyph : kGlyphs) {
        if (glyph.c == upper) return glyph;
    }
    return GlyphOf('-');
}

}  // namespace

// Members are initialised in the order the class declares them, and each size here uses earlier
// ones, so that order must stay. With 270x480 tiles in 5 columns and 6 rows, the title scale is 4,
// the note scale 2 and the band 7*4 + 2*4 + 4 = 40 pixels high; the sheet is 8 + 5*278 = 1398 wide
// and 8 + 6*528 = 3176 high. Columns must be at least 1, since TileX and TileY divide by them.
SheetPicture::SheetPicture(const Layout& layout)
    : layout(layout),
      // The room number reads at a glance even on a sheet shrunk to fit a screen.
      titleScale(std::max(2, layout.tileWidth / 64)),
      noteScale(std::max(1, titleScale / 2)),
      bandHeight(kGlyphHeight * titleScale + 2 * titleScale + 4),
      width(kGap + layout.columns * (layout.tileWidth + kGap)),
      height(kGap + layout.rows * (bandHeight + layout.tileHeight + kGap)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    Fill(0, 0, width, height, kGround);
}

// In the default layout tile 7 is in column 2, so it starts at 8 + 2*278 = 564.
int SheetPicture::TileX(int index) const { return kGap + (index % layout.columns) * (layout.tileWidth + kGap); }

// The last bandHeight steps over the tile's own band: tile 7 of the default layout is in row 1, so
// its picture starts at 8 + 528 + 40 = 576.
int SheetPicture::TileY(int index) const {
    return kGap + (index / layout.columns) * (bandHeight + layout.tileHeight + kGap) + bandHeight;
}

// Cuts the rectangle to the sheet before writing, so callers may pass one that hangs over an edge:
// x = -3 with w = 10 paints columns 0 to 6. A rectangle wholly outside leaves the loops empty.
void SheetPicture::Fill(int x, int y, int w, int h, Rgb colour) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
    for (int py = y0; py < y1; ++py) {
        const size_t first = static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(x0);
        uint8_t* p = pixels.data() + first * 3;
        for (int px = x0; px < x1; ++px, p += 3) {
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
}

// An empty size or a buffer too short for it leaves the tile as it was. The index is not checked
// and the writes are not clipped, so it must be below columns * rows.
void SheetPicture::PutTile(int index, const std::vector<uint8_t>& rgb, int sourceWidth, int sourceHeight) {
    if (sourceWidth <= 0 || sourceHeight <= 0) return;
    if (rgb.size() < static_cast<size_t>(sourceWidth) * static_cast<size_t>(sourceHeight) * 3) return;
    const int left = TileX(index), top = TileY(index);
    const int w = layout.tileWidth, h = layout.tileHeight;
    for (int ty = 0; ty < h; ++ty) {
        // The source rows this tile row covers (at least one).
        const int sy0 = ty * sourceHeight / h;
        // When the source is smaller than the tile, both bounds can round to the same row; the
        // extra one keeps at least one source row, and so the divisor below never reaches zero.
        // Shrinking 960 rows to 480 gives tile row 0 the source rows 0 and 1.
        const int sy1 = std::max(sy0 + 1, (ty + 1) * sourceHeight / h);
        for (int tx = 0; tx < w; ++tx) {
            const int sx0 = tx * sourceWidth / w;
            const int sx1 = std::max(sx0 + 1, (tx + 1) * sourceWidth / w);
            unsigned sum[3] = {0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy) {
                const uint8_t* s = rgb.data() + (static_cast<size_t>(sy) * sourceWidth + sx0) * 3;
                for (int sx = sx0; sx < sx1; ++sx, s += 3) {
                    sum[0] += s[0];
                    sum[1] += s[1];
                    sum[2] += s[2];
                }
            }
            const unsigned count = static_cast<unsigned>((sy1 - sy0) * (sx1 - sx0));
            uint8_t* d = pixels.data() + (static_cast<size_t>(top + ty) * width + left + tx) * 3;
            // Adding half the count rounds to the nearest value instead of down: four samples that
            // sum to 42 give (42 + 2) / 4 = 11.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
}

// The centre scales separately across and down, but the radius follows the width alone, so the
// ring stays round even when the tile has another shape than the source. A radius of 20 in a
// 540-wide source becomes 10 in a 270-wide tile, drawn between 9 and 11 pixels from the centre.
void SheetPicture::Ring(int index, float x, float y, float radius, int sourceWidth, int sourceHeight, Rgb colour) {
    if (sourceWidth <= 0 || sourceHeight <= 0) return;
    const float scale = static_cast<float>(layout.tileWidth) / static_cast<float>(sourceWidth);
    const float cx = static_cast<float>(TileX(index)) + x * scale;
    const float cy = static_cast<float>(TileY(index)) + y * static_cast<float>(layout.tileHeight) / sourceHeight;
    // At least a few pixels across and two thick, so that a far star's ring still shows.
    const float outer = std::max(radius * scale, 4.0f) + 1.0f, inner = outer - 2.0f;
    const int left = TileX(index), top = TileY(index);
    for (int py = static_cast<int>(cy - outer) - 1; py <= static_cast<int>(cy + outer) + 1; ++py) {
        for (int px = static_cast<int>(cx - outer) - 1; px <= static_cast<int>(cx + outer) + 1; ++px) {
            // Only inside the tile: a figure at the edge must not paint its neighbour.
            if (px < left || py < top || px >= left + layout.tileWidth || py >= top + layout.tileHeight) continue;
            // Distances are measured from the middle of each pixel, hence the half.
            const float dx = static_cast<float>(px) + 0.5f - cx, dy = static_cast<float>(py) + 0.5f - cy;
            const float d2 = dx * dx + dy * dy;
            if (d2 <= outer * outer && d2 >= inner * inner) Fill(px, py, 1, 1, colour);
        }
    }
}

// Covers the picture area alone; the band above keeps its colour until Label paints it.
void SheetPicture::FillTile(int index, Rgb colour) {
    Fill(TileX(index), TileY(index), layout.tileWidth, layout.tileHeight, colour);
}

void SheetPicture::Label(int index, Rgb colour, const std::string& title, const std::string& note) {
    const int left = TileX(index), top = TileY(index) - bandHeight;
    Fill(left, top, layout.tileWidth, bandHeight, colour);
    const Rgb white{255, 255, 255};
    // The band's height is the title's height plus twice this pad, so the title has equal room
    // above and below.
    const int pad = titleScale + 2;
    Text(left + pad, top + pad, title, titleScale, white);
    // The note is measured first because it is aligned to the right edge; it is centred in the
    // band by its own, smaller height.
    const int noteWidth = TextWidth(note, noteScale);
    const int noteTop = top + (bandHeight - kGlyphHeight * noteScale) / 2;
    Text(left + layout.tileWidth - pad - noteWidth, noteTop, note, noteScale, white);
}

// Each letter takes its width plus one column of space, and the space after the last one is taken
// off: "PACK 1" at scale 2 is 6*6*2 - 2 = 70 pixels. The shadow is not counted.
int SheetPicture::TextWidth(const std::string& text, int scale) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void SheetPicture::Text(int x, int y, const std::string& text, int scale, Rgb colour) {
    // A shadow one glyph pixel down and right keeps white letters readable on a light band.
    for (int pass = 0; pass < 2; ++pass) {
        // The shift is half the scale but at least one pixel: 2 at scale 4, 1 at scale 1. The
        // whole shadow is drawn in the first pass so that it cannot cover a letter.
        const int shift = pass == 0 ? std::max(1, scale / 2) : 0;
        int cursor = x + shift;
        for (char c : text) {
            Glyph(cursor, y + shift, c, scale, pass == 0 ? kShadow : colour);
            cursor += (kGlyphWidth + 1) * scale;
        }
    }
}

// Paints a scale by scale square for each lit pixel and leaves the others alone, so the band shows
// through between the strokes.
void SheetPicture::Glyph(int x, int y, char c, int scale, Rgb colour) {
    const GlyphRows& glyph = GlyphOf(c);
    for (int row = 0; row < kGlyphHeight; ++row) {
        for (int column = 0; column < kGlyphWidth; ++column) {
            if (glyph.rows[row][column] == '#') Fill(x + column * scale, y + row * scale, scale, scale, colour);
        }
    }
}

bool SheetPicture::Save(const std::string& path, std::string& error) const {
    return Engine::ImageEncoder::WritePng(path, width, height, pixels.data(), error);
}

}  // namespace ContactSheet
