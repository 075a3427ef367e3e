/*
 * Turns characters of several fonts into one byte string of distance fields, and reads that string
 * back for lookup without rasterising. Bake writes the tables and pixels, and FromBytes checks
 * them before it hands out an object, so the lookups trust the offsets they find. A caller first
 * gets a face index from FaceOf, by font hash and raster size, then passes it to Find with a
 * codepoint. Writer and reader share the byte layout and the ascending order of glyphs; a change
 * to either must be made on both sides.
 */
#include "platform/ui/GlyphFields.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/reflect/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/detail/BakedBytes.h"

namespace Engine {

using detail::GetValue;
using detail::PutValue;

namespace {

// "JGF1", the face count (4); for each face its font's hash (8), raster size (4) and glyph count (4);
// then every face's glyphs in turn, each a codepoint (4), width and height (2 each), offsets (2 each,
// signed) and where its pixels start in the pixel area (4); then the pixel area.
constexpr char kMagic[4] = {'J', 'G', 'F', '1'};
// FromBytes reads the raster size at byte 8 and the glyph count at byte 12 of each entry, so these
// sums must follow the PutValue calls in Bake.
constexpr size_t kFaceBytes = 8 + 4 + 4;
constexpr size_t kGlyphBytes = 4 + 2 + 2 + 2 + 2 + 4;
// Beyond these a file is damaged, not merely large.
constexpr uint32_t kMaxFaces = 64;
constexpr uint32_t kMaxGlyphsPerFace = 1u << 16;
constexpr int kMaxSide = 1024;

bool FitsInt16(int value) {
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

}  // namespace

bool GlyphFields::Bake(const std::vector<const Font*>& fonts, const std::vector<uint32_t>& codepoints,
                       std::string& bytes, std::string& error) {
    // Find searches by halving and FromBytes refuses a face whose codepoints do not strictly
    // ascend, so a repeated codepoint here would make the whole file unreadable.
    std::vector<uint32_t> sorted = codepoints;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    std::vector<std::vector<Glyph>> faces(fonts.size());
    std::string pixels;
    std::vector<unsigned char> field;
    for (size_t f = 0; f < fonts.size(); ++f) {
        for (uint32_t codepoint : sorted) {
            if (!fonts[f]->DrawsItself(codepoint)) continue;
            Glyph glyph;
            glyph.codepoint = codepoint;
            // Taken before the pixels are appended, so it is where this glyph's first byte will
            // land.
            glyph.offset = pixels.size();
            if (fonts[f]->RasterizeGlyph(codepoint, field, glyph.box)) {
                // The box is written in 16-bit fields, where a larger value would be cut silently
                // by the casts below; the side limit is also the one FromBytes enforces.
                if (glyph.box.width > kMaxSide || glyph.box.height > kMaxSide || !FitsInt16(glyph.box.offsetX) ||
                    !FitsInt16(glyph.box.offsetY)) {
                    error = fonts[f]->File() + ": the glyph for U+" + std::to_string(codepoint) + " is too large to bake";
                    return false;
                }
                pixels.append(reinterpret_cast<const char*>(field.data()), field.size());
            } else {
                // The entry is kept with an empty box, so Find still succeeds for a space and its
                // caller can tell "nothing to draw" from "not baked".
                glyph.box = {};
            }
            faces[f].push_back(glyph);
        }
    }
    // Glyph offsets are stored in 32 bits.
    if (pixels.size() > std::numeric_limits<uint32_t>::max()) {
        error = "the baked glyphs do not fit one file";
        return false;
    }
    bytes.assign(kMagic, sizeof kMagic);
    PutValue<uint32_t>(bytes, static_cast<uint32_t>(fonts.size()));
    for (size_t f = 0; f < fonts.size(); ++f) {
        PutValue<uint64_t>(bytes, fonts[f]->FileHash());
        PutValue<int32_t>(bytes, fonts[f]->RasterSize());
        PutValue<uint32_t>(bytes, static_cast<uint32_t>(faces[f].size()));
    }
    for (const std::vector<Glyph>& face : faces) {
        for (const Glyph& g : face) {
            PutValue<uint32_t>(bytes, g.codepoint);
            PutValue<uint16_t>(bytes, static_cast<uint16_t>(g.box.width));
            PutValue<uint16_t>(bytes, static_cast<uint16_t>(g.box.height));
            PutValue<int16_t>(bytes, static_cast<int16_t>(g.box.offsetX));
            PutValue<int16_t>(bytes, static_cast<int16_t>(g.box.offsetY));
            PutValue<uint32_t>(bytes, static_cast<uint32_t>(g.offset));
        }
    }
    bytes += pixels;
    return true;
}

std::shared_ptr<GlyphFields> GlyphFields::FromBytes(std::string bytes, std::string& error) {
    constexpr size_t kHeader = sizeof kMagic + 4;
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a glyph field file";
        return nullptr;
    }
    const auto damaged = [&error](const char* why) {
        error = std::string("damaged glyph field file (") + why + ")";
        return nullptr;
    };
    const uint32_t faceCount = GetValue<uint32_t>(bytes, sizeof kMagic);
    // The cap comes first and keeps the product small. Two faces need at least 8 + 2 × 16 = 40
    // bytes.
    if (faceCount > kMaxFaces || bytes.size() < kHeader + faceCount * kFaceBytes) return damaged("its faces are cut short");
    auto fields = std::make_shared<GlyphFields>();
    size_t at = kHeader;
    size_t glyphCount = 0;
    for (uint32_t f = 0; f < faceCount; ++f, at += kFaceBytes) {
        Face face;
        face.fontHash = GetValue<uint64_t>(bytes, at);
        face.rasterSize = GetValue<int32_t>(bytes, at + 8);
        const uint32_t count = GetValue<uint32_t>(bytes, at + 12);
        if (count > kMaxGlyphsPerFace) return damaged("a face counts too many glyphs");
        face.glyphs.resize(count);
        glyphCount += count;
        fields->faces_.push_back(std::move(face));
    }
    // The loop has left `at` on the first glyph entry. With one face of three glyphs it is 8 + 16
    // = 24, and the pixels start at 24 + 3 × 16 = 72.
    const size_t pixelsAt = at + glyphCount * kGlyphBytes;
    if (bytes.size() < pixelsAt) return damaged("its glyph table is cut short");
    const size_t pixelBytes = bytes.size() - pixelsAt;
    for (Face& face : fields->faces_) {
        for (size_t i = 0; i < face.glyphs.size(); ++i, at += kGlyphBytes) {
            Glyph& g = face.glyphs[i];
            g.codepoint = GetValue<uint32_t>(bytes, at);
            g.box.width = GetValue<uint16_t>(bytes, at + 4);
            g.box.height = GetValue<uint16_t>(bytes, at + 6);
            g.box.offsetX = GetValue<int16_t>(bytes, at + 8);
            g.box.offsetY = GetValue<int16_t>(bytes, at + 10);
            g.offset = GetValue<uint32_t>(bytes, at + 12);
            const size_t area = static_cast<size_t>(g.box.width) * static_cast<size_t>(g.box.height);
            // The offset is tested before it is subtracted, since the unsigned difference would
            // otherwise wrap to a huge number. With 100 pixel bytes, a 4 × 4 glyph at offset 90 is
            // refused because 16 > 10.
            if (g.box.width > kMaxSide || g.box.height > kMaxSide || g.offset > pixelBytes || area > pixelBytes - g.offset) {
                return damaged("a glyph's pixels lie outside the file");
            }
            if (i > 0 && g.codepoint <= face.glyphs[i - 1].codepoint) return damaged("its glyphs are out of order");
        }
    }
    // With the header and tables gone, stored offsets index pixels_ directly.
    bytes.erase(0, pixelsAt);
    fields->pixels_ = std::move(bytes);
    return fields;
}

// The first matching face wins; the -1 for no match may go straight to Find, which answers false
// for it.
int GlyphFields::FaceOf(uint64_t fontHash, int rasterSize) const {
    for (size_t f = 0; f < faces_.size(); ++f) {
        if (faces_[f].fontHash == fontHash && faces_[f].rasterSize == rasterSize) return static_cast<int>(f);
    }
    return -1;
}

bool GlyphFields::Find(int face, uint32_t codepoint, Field& out) const {
    if (face < 0 || static_cast<size_t>(face) >= faces_.size()) return false;
    const std::vector<Glyph>& glyphs = faces_[static_cast<size_t>(face)].glyphs;
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codepoint,
                                     [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
    if (it == glyphs.end() || it->codepoint != codepoint) return false;
    out.box = it->box;
    // Points into pixels_, so it is valid only as long as this object lives. For an empty box it
    // marks a position with no bytes of its own and must not be read.
    out.pixels = reinterpret_cast<const unsigned char*>(pixels_.data()) + it->offset;
    return true;
}

// The variable exists so that its initialiser registers the loader during static initialisation.
static const bool kGlyphFieldsLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(GlyphFields), detail::LoadBakedFile<GlyphFields>);
    return true;
}();

}  // namespace Engine
