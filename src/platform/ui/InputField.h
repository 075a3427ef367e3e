#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/object/Ref.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/Selectable.h"

namespace Engine {

class Input;
class Text;

/// A one-line text entry. A tap focuses it: the system's text input starts (with the on-screen
/// keyboard on touch devices) and typed text is appended at a blinking caret; Backspace removes the last
/// character. Editing ends - and OnEndEdit fires once with the text - on Enter (or the keyboard's done),
/// when a press lands anywhere else, when the on-screen keyboard is closed, or when the field is
/// disabled. Escape (or the keyboard's cancel) first puts back the text the field had when it was
/// focused, then ends editing the same way. The text label shows the text; the placeholder shows while
/// the text is empty.
class InputField : public Selectable {
public:
    const std::string& GetText() const { return text; }
    /// Replaces the text without raising anything (a screen filling in a saved name).
    void SetText(std::string value);
    /// The label that shows the text and the graphic shown while the text is empty.
    void SetTextComponent(Text* label);
    void SetPlaceholder(Graphic* hint);
    void SetCharacterLimit(int32_t value) { characterLimit = value; }

    /// Raised once every time editing ends, with the text as it then is.
    Signal<const std::string&>& OnEndEdit() { return onEndEdit_; }
    /// Raised after every change made by typing.
    Signal<const std::string&>& OnValueChanged() { return onValueChanged_; }

    bool IsFocused() const { return focused_; }
    /// Focuses the field (when it is active and interactable) and starts the system's text input.
    void Activate();
    /// Ends editing, keeping the text, and raises OnEndEdit.
    void Deactivate();
    /// Puts back the text of the moment the field was focused, then ends editing like Deactivate.
    void Cancel();
    /// The typing of one frame (text, then Backspace, Enter and Escape in order); the UI calls it for the
    /// focused field.
    void ProcessTyping(const Input& input);
    /// Appends typed text, skipping control characters and stopping at the limit; true when any went in.
    bool AppendTyped(std::string_view typed);

    /// Editing sessions ended since creation, and the text the last one ended with (dumps and tests).
    int EndEditCount() const { return endEditCount_; }
    const std::string& LastEndEditText() const { return lastEndEdit_; }

    void OnPointerClick(const PointerInfo&) override { Activate(); }

    static void DescribeFields(TypeBuilder<InputField>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void ShowText();
    void EndEdit();
    int CharacterCount() const;

    std::string text;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int32_t characterLimit = 0;
    float caretBlinkRate = 0.85f;  // blinks per second

    Signal<const std::string&> onEndEdit_;
    Signal<const std::string&> onValueChanged_;
    std::string textAtFocus_;
    std::string lastEndEdit_;
    int endEditCount_ = 0;
    bool focused_ = false;
    double focusTime_ = 0.0;
};

}  // namespace Engine
