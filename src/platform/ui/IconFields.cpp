/*
 * Packs one square distance field per named icon into a byte string and serves them back by
 * codepoint. Bake walks the IconGlyphs table twice in the same order, first for codepoints and
 * then for pictures, so an icon's index finds both. FromBytes splits the string into those two
 * parts after checking its size, and Field answers only for the font hash and side the file was
 * baked with.
 */
#include "platform/ui/IconFields.h"

#include <cstring>

#include "platform/reflect/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/IconGlyphs.h"
#include "platform/ui/detail/BakedBytes.h"

namespace Engine {

using detail::GetValue;
using detail::PutValue;

namespace {

// "JIF1", the font's hash (8 bytes), the side in pixels (4), the icon count (4), the codepoints
// (4 each), then the fields.
constexpr char kMagic[4] = {'J', 'I', 'F', '1'};
constexpr size_t kHeader = 4 + 8 + 4 + 4;

}  // namespace

bool IconFields::Bake(const Font& font, int pixels, std::string& bytes, std::string& error) {
    bytes.assign(kMagic, sizeof kMagic);
    PutValue<uint64_t>(bytes, font.FileHash());
    PutValue<int32_t>(bytes, pixels);
    PutValue<int32_t>(bytes, IconGlyphs::Count());
    for (int i = 0; i < IconGlyphs::Count(); ++i) PutValue<uint32_t>(bytes, IconGlyphs::Codepoint(IconGlyphs::NameAt(i)));
    std::vector<unsigned char> square;
    for (int i = 0; i < IconGlyphs::Count(); ++i) {
        // One icon the font cannot supply fails the whole bake, and `bytes` is then left partly
        // written.
        if (!font.SquareField(IconGlyphs::Codepoint(IconGlyphs::NameAt(i)), pixels, square, error)) return false;
        bytes.append(reinterpret_cast<const char*>(square.data()), square.size());
    }
    return true;
}

std::shared_ptr<IconFields> IconFields::FromBytes(const std::string& bytes, std::string& error) {
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not an icon field file";
        return nullptr;
    }
    auto fields = std::make_shared<IconFields>();
    fields->fontHash_ = GetValue<uint64_t>(bytes, 4);
    fields->pixels_ = GetValue<int32_t>(bytes, 12);
    const int32_t count = GetValue<int32_t>(bytes, 16);
    const size_t area = static_cast<size_t>(fields->pixels_) * static_cast<size_t>(fields->pixels_);
    // The side is tested before `area` is used, as a negative side would give a meaningless area.
    // The size must match exactly: two icons of side 64 take 20 + 2 × (4 + 4096) = 8220 bytes.
    if (fields->pixels_ <= 0 || fields->pixels_ > 1024 || count < 0 || count > 4096 ||
        bytes.size() != kHeader + static_cast<size_t>(count) * (4 + area)) {
        error = "damaged icon field file (its size does not match its header)";
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) fields->codepoints_.push_back(GetValue<uint32_t>(bytes, kHeader + 4 * static_cast<size_t>(i)));
    fields->fields_ = bytes.substr(kHeader + 4 * static_cast<size_t>(count));
    return fields;
}

const unsigned char* IconFields::Field(uint32_t codepoint, uint64_t fontHash, int pixels) const {
    if (fontHash != fontHash_ || pixels != pixels_) return nullptr;
    const size_t area = static_cast<size_t>(pixels_) * static_cast<size_t>(pixels_);
    for (size_t i = 0; i < codepoints_.size(); ++i) {
        // Fields have equal size, so at side 64 the third icon starts at byte 2 × 4096 = 8192. The
        // pointer is into fields_ and lasts as long as this object.
        if (codepoints_[i] == codepoint) return reinterpret_cast<const unsigned char*>(fields_.data()) + i * area;
    }
    return nullptr;
}

static const bool kIconFieldsLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(IconFields), detail::LoadBakedFile<IconFields>);
    return true;
}();

}  // namespace Engine
