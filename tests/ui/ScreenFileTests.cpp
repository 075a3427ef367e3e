// Screens are content files: the sample screen loads with the engine's loader, its references resolve,
// its layout groups and scroll list work, and the UI dump reports what a player would see. Broken screens
// are refused with the file, node and field named.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDump.h"
#include "platform/ui/UiPainter.h"

using namespace Engine;

namespace {

class SampleScreen : public ::testing::Test {
protected:
    SampleScreen() : runtime(UiTest::HeadlessOptions()), scene(runtime.GetScene()) {}
    // The screen is loaded anew for each test, so clicks, typed text and scrolling do not carry
    // over from one to another.
    void SetUp() override { ASSERT_TRUE(scene.Load("Screens/Sample")); }
    // Paths are given below the root node, Sample. The result is null when either the node or the
    // component is absent, so tests check it where that is the point and otherwise use it
    // directly.
    template <class T>
    T* At(const std::string& path) {
        SceneNode* node = scene.FindNode("Sample/" + path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0 / 60.0);
    }
    // Presses and releases at the centre of the rect, in separate frames, so that each is handled
    // on its own. The place is read once before the press, so the target must already be laid out.
    void Tap(const std::string& path) {
        const Vec2 at = At<RectTransform>(path)->ScreenRect().Center();
        runtime.GetInput().QueuePointerDown(at);
        Frame();
        runtime.GetInput().QueuePointerUp(at);
        Frame();
    }
    Runtime runtime;
    Scene& scene;
};

TEST_F(SampleScreen, LoadsWithItsReferencesResolved) {
    ASSERT_NE(At<Button>("SafePanel/PlayButton"), nullptr);
    ASSERT_NE(At<InputField>("SafePanel/NameField"), nullptr);
    ASSERT_NE(At<ScrollRect>("SafePanel/List"), nullptr);
    // The file names the content node in text; the reference is set only if the loader found that
    // node.
    EXPECT_TRUE(At<ScrollRect>("SafePanel/List")->content);
    EXPECT_TRUE(At<Image>("SafePanel/Heart")->GetSprite());
    EXPECT_NEAR(At<Image>("SafePanel/Heart")->GetFillAmount(), 0.6f, 1e-6f);
    // The toggle starts on, so its Off mark starts hidden. The pointer test below relies on this
    // when a single tap turns the sound off.
    EXPECT_FALSE(scene.FindNode("Sample/SafePanel/SoundToggle/Off")->ActiveSelf());
}

TEST_F(SampleScreen, ButtonsToggleAndFieldWorkThroughThePointer) {
    Frame();
    Tap("SafePanel/PlayButton");
    EXPECT_EQ(At<Button>("SafePanel/PlayButton")->ClickCount(), 1);
    Tap("SafePanel/SoundToggle");
    EXPECT_FALSE(At<Toggle>("SafePanel/SoundToggle")->GetIsOn());
    EXPECT_TRUE(scene.FindNode("Sample/SafePanel/SoundToggle/Off")->ActiveSelf());

    // The tap gives the field the focus, without which the text would have nowhere to go. The
    // letters and Enter are queued together and handled in one frame, so the text has to be taken
    // in before Enter ends the edit.
    Tap("SafePanel/NameField");
    runtime.GetInput().QueueText("Pat");
    runtime.GetInput().QueueKey(Input::kKeyEnter);
    Frame();
    InputField* field = At<InputField>("SafePanel/NameField");
    EXPECT_EQ(field->LastEndEditText(), "Pat");
    EXPECT_EQ(At<Text>("SafePanel/NameField/Text")->GetText(), "Pat");
    // The placeholder gives way once the field holds text.
    EXPECT_FALSE(At<Text>("SafePanel/NameField/Placeholder")->Enabled());
}

TEST_F(SampleScreen, TheListScrollsAndClipsItsRows) {
    Frame();
    RectTransform* list = At<RectTransform>("SafePanel/List");
    RectTransform* content = At<RectTransform>("SafePanel/List/Content");
    // Without content taller than the list there would be nothing to scroll, and the drag below
    // would prove nothing.
    EXPECT_GT(content->Size().y, list->Size().y);
    const Vec2 start = list->ScreenRect().Center();
    Input& input = runtime.GetInput();
    input.QueuePointerDown(start);
    Frame();
    // Ten steps of 20 pixels, a frame apart, make an upward drag of 200 in total rather than one
    // jump.
    for (int i = 1; i <= 10; ++i) {
        input.QueuePointerMove(start + Vec2{0, 20.0f * i});
        Frame();
    }
    input.QueuePointerUp(start + Vec2{0, 200});
    Frame();
    // The limit is below the finger's 200 pixels, so the content need not follow it exactly.
    EXPECT_GT(content->anchoredPosition.y, 150.0f);
    // The press starts over the list's rows, but once it has become a scroll its release must not
    // click one.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(At<Button>("SafePanel/List/Content/Row" + std::to_string(i))->ClickCount(), 0);
}

TEST_F(SampleScreen, DrawsInAFewBatches) {
    Frame();
    UiDrawList list;
    UiPainter::Paint(scene, {1080, 1920}, list);
    // The lower bound keeps an almost empty painting from passing the batch limit below.
    EXPECT_GT(list.QuadCount(), 50);
    EXPECT_LE(list.Batches().size(), 4u);
}

TEST_F(SampleScreen, TheDumpShowsWhatThePlayerSees) {
    Frame();
    // The tap comes before the dump so that the click count has something to show.
    Tap("SafePanel/PlayButton");
    const nlohmann::json dump = nlohmann::json::parse(UiTreeJson(scene));
    ASSERT_EQ(dump["canvases"].size(), 1u);
    EXPECT_EQ(dump["screen"], nlohmann::json::array({1080, 1920}));
    const auto& nodes = dump["canvases"][0]["nodes"];
    // Returns a copy of the first node with this path, or a null value if there is none.
    const auto find = [&](const std::string& path) {
        for (const auto& n : nodes) {
            if (n["path"] == path) return n;
        }
        return nlohmann::json();
    };
    const auto play = find("Sample/SafePanel/PlayButton");
    // Stops here if the node is absent, because reading a key from a constant null value throws.
    ASSERT_FALSE(play.is_null());
    EXPECT_EQ(play["clicks"], 1);
    EXPECT_EQ(play["interactable"], true);
    // Position and then size, in pixels with the origin at the lower left: a 600 x 170 button
    // centred on (540, 1210).
    EXPECT_EQ(play["rect"], nlohmann::json::array({240.0, 1125.0, 600.0, 170.0}));
    EXPECT_EQ(find("Sample/SafePanel/PlayButton/Label")["text"], "PLAY");
    EXPECT_NEAR(find("Sample/SafePanel/Heart")["fillAmount"].get<double>(), 0.6, 1e-6);
    // Inactive nodes are listed too, marked as such, rather than dropped from the dump.
    EXPECT_EQ(find("Sample/SafePanel/SoundToggle/Off")["active"], false);
    EXPECT_EQ(find("Sample/SafePanel/NameField")["endEdits"], 0);

    const std::string file = ::testing::TempDir() + "ui-dump.json";
    ASSERT_TRUE(DumpUiTree(scene, file));
    // A file that cannot be written is reported through the result.
    EXPECT_FALSE(DumpUiTree(scene, "/no/such/folder/dump.json"));
}

TEST(ScreenFiles, ABrokenScreenNamesTheFileNodeAndField) {
    Runtime runtime(UiTest::HeadlessOptions());
    std::string error;
    // The root is called S, so the message should give the field's node as S/Field. Its
    // textComponent names a node that does not exist in this screen.
    const char* text = R"({"version": 1, "root": {"name": "S", "components": [{"type": "Canvas"}],
        "children": [{"name": "Field", "components": [{"type": "InputField", "textComponent": "Nowhere"}]},
                     {"name": "Pic", "components": [{"type": "Image", "sprite": "Icons/unicorn"}]}]}})";
    EXPECT_FALSE(Template::Parse(runtime.GetResources(), "Screens/Broken.json", text, error));
    EXPECT_NE(error.find("Screens/Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("S/Field"), std::string::npos) << error;
    EXPECT_NE(error.find("textComponent"), std::string::npos) << error;

    // The type is a known one here; the part to be refused is the field called type2.
    const char* badEnum = R"({"version": 1, "root": {"name": "S", "components": [{"type": "Image", "type2": 1}]}})";
    EXPECT_FALSE(Template::Parse(runtime.GetResources(), "Screens/Broken.json", badEnum, error));
    // This time the sprite is the only thing wrong, so the message has to name it.
    const char* badSprite = R"({"version": 1, "root": {"name": "S", "components": [{"type": "Image", "sprite": "Icons/unicorn"}]}})";
    EXPECT_FALSE(Template::Parse(runtime.GetResources(), "Screens/Broken.json", badSprite, error));
    EXPECT_NE(error.find("unicorn"), std::string::npos) << error;
}

}  // namespace
