/*
 * Keeps an edited string and mirrors it into a label and a placeholder. An editing session opens
 * in Activate and closes in EndEdit, which Enter, Escape, Deactivate, a dismissed on-screen
 * keyboard and disabling all reach. ProcessTyping changes the string between those two points, and
 * the focused_ flag makes calls outside a session do nothing. OnUpdate refreshes the label and
 * drives the caret's blinking.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/detail/TextInputBackend.h"

namespace Engine {

JELLY_COMPONENT(InputField, "InputField");

void InputField::DescribeFields(TypeBuilder<InputField>& t) {
    t.Inherit<Selectable>();
    t.Field("text", &InputField::text);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("caretBlinkRate", &InputField::caretBlinkRate);
}

void InputField::OnCreate() { ShowText(); }

void InputField::SetText(std::string value) {
    text = std::move(value);
    ShowText();
}

void InputField::SetTextComponent(Text* label) {
    textComponent = Ref<Text>(label);
    ShowText();
}

void InputField::SetPlaceholder(Graphic* hint) {
    placeholder = Ref<Graphic>(hint);
    ShowText();
}

int InputField::CharacterCount() const {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        TextLayout::NextCodepoint(text, i);
        ++count;
    }
    return count;
}

// Runs on every update, so both setters are called only when the value differs.
void InputField::ShowText() {
    if (Text* label = textComponent.Get()) {
        if (label->GetText() != text) label->SetText(text);
    }
    if (Graphic* hint = placeholder.Get()) {
        if (hint->Enabled() != text.empty()) hint->SetEnabled(text.empty());
    }
}

void InputField::Activate() {
    // A second tap during a session stops here, so textAtFocus_ still holds the text Cancel must
    // restore.
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    textAtFocus_ = text;
    focusTime_ = GetRuntime().Clock().RealTime();
    UiEventSystem::For(GetScene()).SetFocus(this);
    const RectTransform* rect = Node().GetComponent<RectTransform>();
    detail::TextInputBackend::Start(rect ? rect->ScreenRect() : UiRect{}, GetRuntime().GetDevice().ScreenHeight(),
                                    text);
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the calls below, so one that leads back into EndEdit returns at once and the
    // signal is raised once per session.
    focused_ = false;
    detail::TextInputBackend::Stop();
    if (Text* label = textComponent.Get()) label->SetCaretVisible(false);
    // Focus that has already moved to another control is left alone.
    if (UiEventSystem* system = UiEventSystem::Find(GetScene()); system && system->Focused() == this) {
        system->SetFocus(nullptr);
    }
    ++endEditCount_;
    lastEndEdit_ = text;
    onEndEdit_.Raise(text);
}

void InputField::Deactivate() { EndEdit(); }

void InputField::Cancel() {
    if (!focused_) return;
    // Restored before EndEdit, so listeners receive the old text rather than the abandoned one.
    text = textAtFocus_;
    ShowText();
    EndEdit();
}

bool InputField::AppendTyped(std::string_view typed) {
    bool appended = false;
    const std::string chunk(typed);
    for (size_t i = 0; i < chunk.size();) {
        const size_t start = i;
        const uint32_t c = TextLayout::NextCodepoint(chunk, i);
        if (c < 0x20 || c == 0x7F) continue;  // control characters come as keys
        // The limit counts code points, not bytes, and is tested before each append: with a limit
        // of 5, "abcd" plus typed "xyz" becomes "abcdx". Zero or less means no limit.
        if (characterLimit > 0 && CharacterCount() >= characterLimit) break;
        text.append(chunk, start, i - start);
        appended = true;
    }
    return appended;
}

void InputField::ProcessTyping(const Input& input) {
    if (!focused_) return;
    bool changed = false;
    // Text and keys in the order they were typed (a backspace before or after a letter of one frame).
    for (const Input::Typed& typed : input.TypedThisFrame()) {
        // Enter or Escape may have closed the session; whatever was typed after it in the same
        // frame is dropped.
        if (!focused_) break;
        if (typed.key == 0) {
            changed = AppendTyped(input.TypedText(typed)) || changed;
        } else if (typed.key == Input::kKeyBackspace && !text.empty()) {
            // Drop the whole last character, continuation bytes and all.
            size_t cut = text.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            text.erase(cut);
            changed = true;
        } else if (typed.key == Input::kKeyEnter) {
            // Listeners hear of the change before the end of editing; clearing the flag prevents a
            // second report after the loop.
            if (changed) onValueChanged_.Raise(text);
            changed = false;
            ShowText();
            EndEdit();
        } else if (typed.key == Input::kKeyEscape) {
            changed = false;
            Cancel();
        }
    }
    if (changed) {
        ShowText();
        onValueChanged_.Raise(text);
    }
    // Closing the on-screen keyboard ends editing and keeps what was typed.
    if (focused_ && detail::TextInputBackend::KeyboardDismissed()) EndEdit();
}

void InputField::OnUpdate() {
    Selectable::OnUpdate();
    ShowText();
    if (Text* label = textComponent.Get()) {
        bool caret = false;
        if (focused_) {
            const double since = GetRuntime().Clock().RealTime() - focusTime_;
            // Time counts from the moment of focus, so the caret starts visible. At 0.85 blinks
            // per second a cycle lasts about 1.18 s, the first 0.59 s of it shown; a rate of zero
            // or less keeps it steady.
            caret = caretBlinkRate <= 0.0f || std::fmod(since * caretBlinkRate, 1.0) < 0.5;
        }
        label->SetCaretVisible(caret);
    }
}

void InputField::OnDisable() {
    EndEdit();
    Selectable::OnDisable();
}

}  // namespace Engine
