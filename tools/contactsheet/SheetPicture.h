#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ContactSheet {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

/// The contact sheet's picture: a grid of tiles on a dark ground, each under a band of colour that
/// names it in large pixel letters; written as one PNG.
class SheetPicture {
public:
    struct Layout {
        int columns = 5;
        int rows = 6;
        int tileWidth = 270;
        int tileHeight = 480;
    };

    explicit SheetPicture(const Layout& layout);

    /// Puts a picture (rows top-down, three bytes a pixel) into tile `index` (row by row from the top
    /// left), shrunk or stretched to the tile by averaging the source pixels each tile pixel covers.
    void PutTile(int index, const std::vector<uint8_t>& rgb, int width, int height);
    /// A ring around a point of tile `index`'s picture, given in the source picture's pixels (from the
    /// top-left of a sourceWidth × sourceHeight picture) and scaled like PutTile scales the picture.
    void Ring(int index, float x, float y, float radius, int sourceWidth, int sourceHeight, Rgb colour);
    /// Fills tile `index` with one colour (a room that could not be drawn).
    void FillTile(int index, Rgb colour);
    /// The band above tile `index`: `title` large on the left, `note` small on the right. Letters,
    /// digits, spaces and dashes are drawn; anything else shows as a dash.
    void Label(int index, Rgb colour, const std::string& title, const std::string& note);

    int Width() const { return width; }
    int Height() const { return height; }
    int BandHeight() const { return bandHeight; }
    /// The top-left pixel of tile `index`'s picture (below its band).
    int TileX(int index) const;
    int TileY(int index) const;
    const std::vector<uint8_t>& Pixels() const { return pixels; }

    /// Writes the picture as a PNG; false with the reason otherwise.
    bool Save(const std::string& path, std::string& error) const;

private:
    void Fill(int x, int y, int w, int h, Rgb colour);
    /// Draws `text` with its top-left at (x, y), each glyph pixel `scale` pixels wide, with a shadow.
    void Text(int x, int y, const std::string& text, int scale, Rgb colour);
    void Glyph(int x, int y, char c, int scale, Rgb colour);
    static int TextWidth(const std::string& text, int scale);

    Layout layout;
    int titleScale;
    int noteScale;
    int bandHeight;
    int width;
    int height;
    std::vector<uint8_t> pixels;
};

}  // namespace ContactSheet
