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
class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    const Asset<Font>& GetFont() const { return font; }
    void SetFont(Asset<Font> value) { font = std::move(value); }
    float GetFontSize() const { return fontSize; }
    void SetFontSize(float value) { fontSize = value; }
    UiAlignment GetAlignment() const { return alignment; }
    void SetAlignment(UiAlignment value) { alignment = value; }
    bool GetWrap() const { return wrap; }
    void SetWrap(bool value) { wrap = value; }
    float GetLineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value) { lineSpacing = value; }
    bool GetTruncate() const { return truncate; }
    void SetTruncate(bool value) { truncate = value; }
    Rgba GetOutlineColor() const { return outlineColor; }
    float GetOutlineWidth() const { return outlineWidth; }
    /// An outline of `width` layout units around every glyph (0 for none; a few units at most).
    void SetOutline(Rgba colour, float width) {
        outlineColor = colour;
        outlineWidth = width;
    }
    Rgba GetShadowColor() const { return shadowColor; }
    Vec2 GetShadowOffset() const { return shadowOffset; }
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
    /// The text's size on one line at the current font size, unbroken.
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
    Rgba outlineColor = Rgba::Black();
    float outlineWidth = 0.0f;
    Rgba shadowColor = Rgba::Clear();
    Vec2 shadowOffset{2.0f, -2.0f};

    // The cached layout and what it was built from.
    TextLayout layout_;
    std::string laidText_;
    const Font* laidFont_ = nullptr;
    TextLayoutSettings laidSettings_;
    UiRect laidRect_;
    bool laidOut_ = false;
    bool fontTried_ = false;
    bool caretVisible_ = false;
};

}  // namespace Engine
