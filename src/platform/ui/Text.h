#pragma once

#include <string>

#include "platform/reflect/Asset.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiAlignment.h"

namespace Engine {

/// A text label: UTF-8 text in a font (the body font "Fonts/Body" unless one is set) at a size in layout
/// units, aligned in its rect, wrapped at its width, with an optional outline and drop shadow. Text does
/// not stop the pointer unless it is made a raycast target. The layout is rebuilt only when the text,
/// its settings or its rect change.
///
/// A one-line text (wrap off) that is wider than its rect can be made to fit: it shrinks down to
/// `minFontSize` (0: never), and what still does not fit is cut with an ellipsis ("…") when `ellipsis`
/// is on. The text itself is kept whole; only what is drawn changes.
class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    void SetFont(Asset<Font> value) { font = std::move(value); }
    float GetFontSize() const { return fontSize; }
    void SetFontSize(float value) { fontSize = value; }
    void SetAlignment(UiAlignment value) { alignment = value; }
    void SetWrap(bool value) { wrap = value; }
    void SetMinFontSize(float value) { minFontSize = value; }
    void SetEllipsis(bool value) { ellipsis = value; }
    /// The size and the text drawn after fitting (see above), for the current rect.
    float ShownFontSize();
    const std::string& ShownText();
    /// An outline of `width` layout units around every glyph (0 for none; a few units at most).
    void SetOutline(Rgba colour, float width) {
        outlineColor = colour;
        outlineWidth = width;
    }
    /// A copy of the text drawn underneath, moved by `offset` (a zero alpha draws none).
    void SetShadow(Rgba colour, Vec2 offset) {
        shadowColor = colour;
        shadowOffset = offset;
    }

    /// Shows a caret after the last character (input fields blink it).
    void SetCaretVisible(bool visible) { caretVisible_ = visible; }
    bool CaretVisible() const { return caretVisible_; }

    /// The font in use: the one set, else the body font; null when neither loads.
    const Font* ResolvedFont();
    /// The layout for the node's current rect.
    const TextLayout& Layout();
    /// The layout for a given rect (its own space).
    const TextLayout& LayoutIn(const UiRect& rect);
    /// The text's size on one line at the current font size, unbroken; for a text that fits itself to
    /// its rect, the size of what it draws there.
    Vec2 PreferredSize();

    void Emit(UiDrawList& out, const UiEmitContext& context) override;

    static void DescribeFields(TypeBuilder<Text>& t);

private:
    void EmitGlyphs(UiDrawList& out, const UiEmitContext& context, const Font& face, Vec2 offset, Rgba colour,
                    Rgba outline, float outlineField);

    std::string text;
    Asset<Font> font;
    float fontSize = 40.0f;
    UiAlignment alignment = UiAlignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool truncate = false;
    float minFontSize = 0.0f;
    bool ellipsis = false;
    Rgba outlineColor = Rgba::Black();
    float outlineWidth = 0.0f;
    Rgba shadowColor = Rgba::Clear();
    Vec2 shadowOffset{2.0f, -2.0f};

    bool FitsItself() const { return !wrap && (minFontSize > 0.0f || ellipsis); }
    void Fit(const Font& face, const UiRect& rect);

    // The cached layout and what it was built from.
    TextLayout layout_;
    std::string shownText_;        // the text as drawn (cut when it does not fit)
    float shownFontSize_ = 40.0f;  // the size drawn at (shrunk when it does not fit)
    std::string laidText_;
    const Font* laidFont_ = nullptr;
    uint32_t laidGlyphs_ = 0;
    TextLayoutSettings laidSettings_;
    UiRect laidRect_;
    bool laidOut_ = false;
    bool fontTried_ = false;
    bool caretVisible_ = false;
};

}  // namespace Engine
