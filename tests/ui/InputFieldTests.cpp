// Input fields: a tap focuses; typed text appears; editing ends with one end-of-edit event on Enter, on a
// press elsewhere and when the field is switched off; Escape restores the text it had when focused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace Engine;

namespace {

// Builds a field with its label and placeholder, plus a second box to press on, and records each
// end-of-edit text in the order raised.
class InputFieldTest : public UiTest::UiFixture {
protected:
    InputFieldTest() {
        RectTransform& rect = AddBox("Name", nullptr, {100, 100}, {600, 120});
        rect.Node().AddComponent<Image>();
        // Anchors from 0 to 1 with no offset stretch the label over the whole box. The placeholder
        // is laid out the same way.
        RectTransform& labelRect = AddRect("Text", &rect.Node(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        label = &labelRect.Node().AddComponent<Text>();
        RectTransform& hintRect = AddRect("Placeholder", &rect.Node(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        hint = &hintRect.Node().AddComponent<Text>();
        hint->SetText("Your name");
        field = &rect.Node().AddComponent<InputField>();
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        // The callback holds this and writes to ended, so the field must not raise the event after
        // ended is destroyed.
        field->OnEndEdit().Subscribe([this](const std::string& text) { ended.push_back(text); });

        RectTransform& other = AddBox("Elsewhere", nullptr, {100, 600}, {200, 100});
        // The image gives this box something to hit, so a press here lands on another object and
        // not on empty screen.
        other.Node().AddComponent<Image>();
    }

    // A focused field ends its edit when it goes away: clear the scene while `ended` still exists.
    ~InputFieldTest() override { scene.Clear(); }

    // Queued input takes effect in the next frame, so the helper runs one. Tests that need several
    // inputs within a single frame queue them on input directly and call Frame once.
    void Type(const std::string& text) {
        input.QueueText(text);
        Frame();
    }
    void Key(int key) {
        input.QueueKey(key);
        Frame();
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> ended;
    // Inside the field's box, which spans x 100 to 700 and y 100 to 220. The other point lies in
    // the second box, 100 to 300 by 600 to 700.
    const Vec2 onField{300, 160};
    const Vec2 elsewhere{150, 650};
};

TEST_F(InputFieldTest, ATapFocusesAndTypingShowsTheText) {
    Frame();
    EXPECT_TRUE(hint->Enabled());
    // Text typed with no focus is dropped, not kept for later: after the tap the field holds just
    // "Jelly".
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    Tap(onField);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(Events().Focused(), field);
    Type("Jel");
    Type("ly");
    EXPECT_EQ(field->GetText(), "Jelly");
    EXPECT_EQ(label->GetText(), "Jelly");
    EXPECT_FALSE(hint->Enabled());
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, EnterEndsEditingOnceWithTheText) {
    Tap(onField);
    // Text and Enter arrive in the same frame, and the event must already carry the text.
    input.QueueText("Bob");
    input.QueueKey(Input::kKeyEnter);
    Frame();
    ASSERT_EQ(ended, (std::vector<std::string>{"Bob"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->EndEditCount(), 1);
    // With the focus gone, a second Enter raises no further event and typed text no longer reaches
    // the field.
    Key(Input::kKeyEnter);
    Type("more");
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(field->GetText(), "Bob");
}

TEST_F(InputFieldTest, APressElsewhereEndsEditing) {
    Tap(onField);
    Type("Ann");
    // The edit ends on the press itself, before the release, and the release must not end it a
    // second time.
    Press(elsewhere);
    ASSERT_EQ(ended, (std::vector<std::string>{"Ann"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Events().Focused(), nullptr);
    Release(elsewhere);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, APressOnEmptyScreenAlsoEndsEditing) {
    Tap(onField);
    Type("Ann");
    // This point lies outside both boxes, so the press hits nothing and must still take the focus
    // away.
    Tap({900, 1800});
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));
}

TEST_F(InputFieldTest, TappingTheFocusedFieldKeepsEditing) {
    Tap(onField);
    Type("A");
    Tap(onField + Vec2{50, 0});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, EscapeRestoresTheTextItHadWhenFocused) {
    field->SetText("Old");
    Tap(onField);
    Type("er");
    EXPECT_EQ(field->GetText(), "Older");
    // Escape also ends the edit and raises the event, with the restored text and not the typed
    // one.
    Key(Input::kKeyEscape);
    EXPECT_EQ(field->GetText(), "Old");
    EXPECT_EQ(label->GetText(), "Old");
    EXPECT_EQ(ended, (std::vector<std::string>{"Old"}));
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharacters) {
    Tap(onField);
    // The last two bytes are one accented letter in UTF-8. One backspace must remove both, or half
    // a character would stay behind.
    Type("a\xC3\xA9");
    Key(Input::kKeyBackspace);
    EXPECT_EQ(field->GetText(), "a");
    Key(Input::kKeyBackspace);
    // The second backspace already emptied the field, so this one checks that an empty text stays
    // empty without harm.
    Key(Input::kKeyBackspace);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(hint->Enabled());
}

TEST_F(InputFieldTest, KeysAndTextOfOneFrameApplyInTheOrderTyped) {
    // A busy frame can hold a backspace and the letters around it; the order decides the text.
    Tap(onField);
    Type("Jx");
    // In order the text goes "Jx", "J", "Je", "J", "", "Jelly". Applying all text before the keys
    // would leave "JxeJe", and all keys first would leave "eJelly".
    input.QueueKey(Input::kKeyBackspace);
    input.QueueText("e");
    input.QueueKey(Input::kKeyBackspace);
    input.QueueKey(Input::kKeyBackspace);
    input.QueueText("Jelly");
    Frame();
    EXPECT_EQ(field->GetText(), "Jelly");
    input.QueueText("!");
    input.QueueKey(Input::kKeyEnter);
    input.QueueText("?");  // after the end of the edit: goes nowhere
    Frame();
    // Fatal on failure, since back() on an empty vector is undefined.
    ASSERT_FALSE(ended.empty());
    EXPECT_EQ(ended.back(), "Jelly!");
}

TEST_F(InputFieldTest, TheCharacterLimitStopsTyping) {
    field->SetCharacterLimit(4);
    Tap(onField);
    // The batch is cut at the limit and not refused as a whole, so the first four letters stay.
    Type("abcdef");
    EXPECT_EQ(field->GetText(), "abcd");
}

TEST_F(InputFieldTest, SwitchingTheFieldOffEndsEditing) {
    Tap(onField);
    Type("Zed");
    // No frame runs before the checks: switching the object off must end the edit and clear the
    // focus within this call.
    field->Node().SetActive(false);
    EXPECT_EQ(ended, (std::vector<std::string>{"Zed"}));
    EXPECT_EQ(Events().Focused(), nullptr);
}

TEST_F(InputFieldTest, SettingTheTextRaisesNothing) {
    // The event is for edits by the user. Text set from code updates the label and hides the
    // placeholder without it.
    field->SetText("Saved");
    Frame();
    EXPECT_EQ(label->GetText(), "Saved");
    EXPECT_TRUE(ended.empty());
    EXPECT_FALSE(hint->Enabled());
}

TEST_F(InputFieldTest, ANonInteractableFieldCannotBeFocused) {
    field->SetInteractable(false);
    Tap(onField);
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, TheCaretBlinksOnlyWhileFocused) {
    Frame();
    EXPECT_FALSE(label->CaretVisible());
    Tap(onField);
    bool seenOn = false;
    bool seenOff = false;
    // Ninety frames must hold at least one visible and one hidden phase. The test fixes neither
    // the blink period nor the phase it starts with.
    for (int i = 0; i < 90; ++i) {
        Frame();
        seenOn = seenOn || label->CaretVisible();
        seenOff = seenOff || !label->CaretVisible();
    }
    EXPECT_TRUE(seenOn);
    EXPECT_TRUE(seenOff);
    Key(Input::kKeyEnter);
    Frame();
    EXPECT_FALSE(label->CaretVisible());
}

}  // namespace
