/*
 * Draws a text label by turning a string, a font and a rect into textured quads. Drawing and the
 * size and text queries go through LayoutIn, which caches one layout with the inputs it was built
 * from. On a rebuild, Fit may first replace the size and text to be drawn, so the fields the
 * caller set stay untouched. EmitGlyphs then reads that cached layout and drawn size, so LayoutIn
 * has to run before it.
 */
#include "platform/ui/Text.h"

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace Engine {

JELLY_COMPONENT(Text, "Text");

namespace {

constexpr const char* kBodyFont = "Fonts/Body";
/// Distance-field units (0..1) per raster pixel of distance.
constexpr float kFieldPerPixel = static_cast<float>(Font::kSdfEdge) / Font::kSdfPadding / 255.0f;

// Floats are compared exactly, so the smallest change counts as different. A field added to
// TextLayoutSettings must be compared here too, or changing it would leave the old layout in use.
bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing &&
           a.truncate == b.truncate;
}

}  // namespace

void Text::DescribeFields(TypeBuilder<Text>& t) {
    t.Inherit<Graphic>();
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    // The numbers must follow the order of UiAlignment, because AlignmentFraction computes with
    // them: 5 gives column 2 and row 1, so x 1 and y 0.5, the middle right.
    t.Enum("alignment", &Text::alignment,
           {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    t.Field("wrap", &Text::wrap);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("truncate", &Text::truncate);
    t.Field("minFontSize", &Text::minFontSize);
    t.Field("ellipsis", &Text::ellipsis);
    t.Field("outlineColor", &Text::outlineColor);
    t.Field("outlineWidth", &Text::outlineWidth);
    t.Field("shadowColor", &Text::shadowColor);
    t.Field("shadowOffset", &Text::shadowOffset);
}

Text::Text() { raycastTarget = false; }

const Font* Text::ResolvedFont() {
    if (font) return font.Get();
    if (!fontTried_) {
        // Tried once: a missing body font is logged by the resource cache and not asked for every frame.
        fontTried_ = true;
        // The result is kept in the font field itself, so after a successful load the first line
        // of this method answers.
        font = GetRuntime().GetResources().Load<Font>(kBodyFont);
    }
    return font.Get();
}

const TextLayout& Text::LayoutIn(const UiRect& rect) {
    const Font* face = ResolvedFont();
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.alignment = alignment;
    settings.wrap = wrap;
    settings.lineSpacing = lineSpacing;
    settings.truncate = truncate;
    if (!face) {
        layout_ = TextLayout{};
        // Forces a rebuild as soon as a font is there, even if text and rect are the same as
        // before.
        laidOut_ = false;
        return layout_;
    }
    const uint32_t glyphs = face->GlyphsVersion();
    if (laidOut_ && face == laidFont_ && glyphs == laidGlyphs_ && rect == laidRect_ && SameSettings(settings, laidSettings_) &&
        text == laidText_) {
        return layout_;
    }
    // Starts from the full text and size, since Fit returns early when the text already fits and
    // would otherwise leave the last cut in place.
    shownText_ = text;
    shownFontSize_ = fontSize;
    if (FitsItself()) Fit(*face, rect);
    settings.fontSize = shownFontSize_;
    layout_.Build(*face, shownText_, settings, rect);
    // Storing a shrunk size, say 30 for a requested 40, would make the comparison fail and rebuild
    // the layout on every call.
    settings.fontSize = fontSize;  // the cache compares what was asked for
    laidText_ = text;
    laidFont_ = face;
    laidGlyphs_ = glyphs;
    laidSettings_ = settings;
    laidRect_ = rect;
    laidOut_ = true;
    return layout_;
}

// Shrinks first (down to minFontSize), then cuts the tail behind an ellipsis while it is still too wide.
void Text::Fit(const Font& face, const UiRect& rect) {
    const float room = rect.width;
    const float width = TextLayout::MeasureWidth(face, text, fontSize);
    if (width <= room + 1e-3f) return;
    // Takes width as proportional to size: 40 units measuring 200 in a room of 150 gives 30. The
    // inner Min keeps a minimum above the font size from enlarging the text.
    if (minFontSize > 0.0f && width > 0.0f) shownFontSize_ = Mathf::Max(Mathf::Min(minFontSize, fontSize), fontSize * room / width);
    // The small tolerance matters after shrinking, when the width equals the room except for
    // rounding.
    if (!ellipsis || TextLayout::MeasureWidth(face, text, shownFontSize_) <= room + 1e-3f) return;
    static const std::string kEllipsis = "\xE2\x80\xA6";
    // Whole characters only: cut at code point boundaries, never inside one.
    std::vector<size_t> ends;
    // Stores the byte offset after each character: "héllo" gives 1, 3, 4, 5, 6.
    for (size_t i = 0; i < text.size();) {
        TextLayout::NextCodepoint(text, i);
        ends.push_back(i);
    }
    size_t keep = ends.size();
    while (keep > 0) {
        --keep;
        const std::string candidate = text.substr(0, keep ? ends[keep - 1] : 0) + kEllipsis;
        // At zero characters the ellipsis alone is accepted even if it is too wide, so the loop
        // always ends with a result.
        if (TextLayout::MeasureWidth(face, candidate, shownFontSize_) <= room + 1e-3f || keep == 0) {
            shownText_ = candidate;
            return;
        }
    }
}

float Text::ShownFontSize() {
    Layout();
    return shownFontSize_;
}

const std::string& Text::ShownText() {
    Layout();
    return shownText_;
}

const TextLayout& Text::Layout() {
    const RectTransform* rect = Node().GetComponent<RectTransform>();
    return LayoutIn(rect ? rect->Rect() : RectTransform::FrameOf(Node()).rect);
}

Vec2 Text::PreferredSize() {
    const Font* face = ResolvedFont();
    if (!face) return {};
    // Needs a RectTransform, since a fitted size depends on the rect.
    if (FitsItself() && Node().GetComponent<RectTransform>()) return Layout().Size();
    TextLayout unbroken;
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.wrap = false;
    settings.lineSpacing = lineSpacing;
    // A local layout leaves the cached one alone, and the empty rect sets no width limit because
    // wrap is off.
    unbroken.Build(*face, text, settings, {0.0f, 0.0f, 0.0f, 0.0f});
    return unbroken.Size();
}

void Text::EmitGlyphs(UiDrawList& out, const UiEmitContext& context, const Font& face, Vec2 offset, Rgba colour,
                      Rgba outline, float outlineField) {
    // Glyph pictures are measured in raster pixels; a raster size of 80 drawn at 40 gives 0.5.
    const float k = shownFontSize_ / static_cast<float>(face.RasterSize());
    UiQuadStyle style;
    style.shade = UiShade::Distance;
    style.color = colour;
    style.outlineColor = outline;
    style.param = outlineField;
    for (const TextGlyph& glyph : layout_.Glyphs()) {
        if (glyph.codepoint == ' ') continue;
        const Font::GlyphPicture* picture = face.Picture(glyph.codepoint);
        // The pen positions are already fixed, so a glyph without a picture leaves a gap and moves
        // nothing.
        if (!picture) continue;
        const float left = glyph.x + picture->offsetX * k + offset.x;
        // Y points up, so the top lies above the baseline when offsetY is negative, and the rect's
        // lower edge is the top minus the height.
        const float top = glyph.baseline - picture->offsetY * k + offset.y;
        const float width = static_cast<float>(picture->region.width) * k;
        const float height = static_cast<float>(picture->region.height) * k;
        style.page = picture->region.page;
        EmitRect(out, context, {left, top - height, width, height}, picture->region.Uv(), style);
    }
}

void Text::Emit(UiDrawList& out, const UiEmitContext& context) {
    const Font* face = ResolvedFont();
    if (!face) return;
    LayoutIn(context.rect);
    const Rgba colour = DrawColor(context.alpha);
    if (shadowColor.a > 0.0f) {
        // Multiplied so that the shadow fades with the text: 0.5 under a text alpha of 0.8 gives
        // 0.4.
        const Rgba shadow = shadowColor.WithAlpha(shadowColor.a * colour.a);
        EmitGlyphs(out, context, *face, shadowOffset, shadow, Rgba::Clear(), 0.0f);
    }
    float outlineField = 0.0f;
    Rgba outline = Rgba::Clear();
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // Dividing by the drawn size keeps the outline's width in layout units when the text has
        // shrunk.
        const float rasterPixels = outlineWidth * static_cast<float>(face->RasterSize()) / Mathf::Max(shownFontSize_, 1e-3f);
        outlineField = Mathf::Min(rasterPixels * kFieldPerPixel, 0.45f);
        outline = outlineColor.WithAlpha(outlineColor.a * colour.a);
    }
    EmitGlyphs(out, context, *face, {}, colour, outline, outlineField);

    if (caretVisible_) {
        const Vec2 caret = layout_.CaretPosition();
        // Six percent of the size, at least 2: size 40 gives 2.4, size 20 gives 2.
        const float width = Mathf::Max(2.0f, shownFontSize_ * 0.06f);
        UiQuadStyle style;
        style.color = colour;
        EmitRect(out, context, {caret.x, caret.y - face->Descent(shownFontSize_), width, face->Ascent(shownFontSize_) + face->Descent(shownFontSize_)}, {}, style);
    }
}

}  // namespace Engine
