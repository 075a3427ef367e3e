// The renderer in this process on SDL's offscreen driver: the shaders compile as GLSL ES 3.00 on
// an OpenGL ES 3.0 context as well as on desktop GL, dynamic meshes go up in place, the debug
// overlay draws, and the window reports its size to the device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using TestSupport::OnCi;

// Each test gets a fresh fixture and so its own window. The runtime is a local of the test body,
// so it is destroyed before the window whose presenter it draws through.
class OffscreenRenderer : public ::testing::Test {
protected:
    // SDL reads this variable when it starts its video system, so it has to be set before the
    // first window opens.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    // Opens a small window, or skips (fails on CI) when this machine has no GL without a display.
    bool Open(bool preferEs) {
        WindowOptions options;
        options.width = 180;
        options.height = 320;
        // Without vsync, frames do not wait for a display refresh.
        options.vsync = false;
        options.preferEs = preferEs;
        std::string error;
        window = Window::Open(options, error);
        if (!window) {
            // On CI the failure is recorded here and skipReason stays empty; elsewhere the reason
            // is stored and OPEN_OR_SKIP turns it into a skip.
            if (OnCi()) {
                ADD_FAILURE() << error;
            } else {
                skipReason = "no OpenGL on SDL's offscreen driver here: " + error;
            }
            return false;
        }
        return true;
    }

    // Takes the picture through a PNG file and decodes it again. The process id in the name keeps
    // test processes running side by side from overwriting each other's file. A failed decode is
    // recorded but still returns null, so callers must check the result before reading pixels.
    std::shared_ptr<Texture> Shoot() {
        fs::path png = fs::temp_directory_path() / ("jelly-renderer-" + std::to_string(getpid()) + ".png");
        EXPECT_TRUE(window->SaveScreenshot(png.string()));
        std::ifstream in(png, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(png);
        std::string error;
        auto image = Texture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
        EXPECT_TRUE(image) << error;
        return image;
    }

    std::unique_ptr<Runtime> MakeRuntime() {
        RuntimeOptions options;
        options.headless = false;
        options.assetsRoot = JELLY_ASSETS_DIR;
        return std::make_unique<Runtime>(options);
    }

    std::unique_ptr<Window> window;
    // Empty after a failed Open means the failure has already been recorded.
    std::string skipReason;
};

// This is a macro because GTEST_SKIP and return leave only the function they stand in, and here
// that must be the test body. The do/while (0) makes it a single statement that takes a semicolon.
#define OPEN_OR_SKIP(es)                                         \
    do {                                                         \
        if (!Open(es)) {                                         \
            if (!skipReason.empty()) GTEST_SKIP() << skipReason; \
            return;                                              \
        }                                                        \
    } while (0)

TEST_F(OffscreenRenderer, TheSameShadersRunOnAnEsContext) {
    OPEN_OR_SKIP(true);
    // ES is only a preference, so Open can succeed with a desktop context; the test would then
    // prove nothing about ES.
    if (!window->IsEs()) {
        if (OnCi()) FAIL() << "no OpenGL ES context: " << window->GlDescription();
        GTEST_SKIP() << "this driver offers no OpenGL ES 3.0 context: " << window->GlDescription();
    }
    auto runtime = MakeRuntime();
    ASSERT_TRUE(runtime->GetScene().Load("Scenes/Demo"));
    runtime->SetPresenter(&window->Presenter());
    runtime->Frame(1.0 / 60.0);
    auto image = Shoot();
    ASSERT_TRUE(image);
    EXPECT_GT(window->Presenter().Stats().drawCalls, 8);
    // The middle of the lower half is lit floor, the top is sky.
    const uint8_t* floor = image->Pixels().data() + (static_cast<size_t>(image->Height() / 8) * image->Width() +
                                                     image->Width() / 2) *
                                                        4;
    // Rows count from the bottom and a pixel takes four bytes. At 180 × 320 this is row 318,
    // column 2, at byte (318 × 180 + 2) × 4 = 228968.
    const uint8_t* sky = image->Pixels().data() + (static_cast<size_t>(image->Height() - 2) * image->Width() + 2) * 4;
    // Comparing channels with each other, not with exact colours, leaves room for shading
    // differences between drivers.
    EXPECT_GT(floor[1], floor[0]);
    EXPECT_GT(floor[1], floor[2]);
    EXPECT_GT(sky[2], sky[0]);
    runtime->SetPresenter(nullptr);
}

TEST_F(OffscreenRenderer, ADynamicMeshIsRewrittenInPlaceFrameAfterFrame) {
    OPEN_OR_SKIP(false);
    auto runtime = MakeRuntime();
    Scene& scene = runtime->GetScene();
    SceneNode& eye = scene.CreateNode("Eye");
    eye.SetPosition({0, 0, 10});
    eye.SetRotation(Quat::Euler(0, 180, 0));
    eye.AddComponent<Camera>();
    auto tube = Primitives::Cylinder(1.0f, 2.0f, 16);
    tube->SetDynamic(true);
    SceneNode& node = scene.CreateNode("Tube");
    MeshRenderer& renderer = node.AddComponent<MeshRenderer>();
    renderer.SetMesh(tube);
    renderer.SetMaterials({Asset<Material>(Material::Colored(Rgba::Red()), "")});
    runtime->SetPresenter(&window->Presenter());

    runtime->Frame(1.0 / 60.0);
    EXPECT_EQ(window->Presenter().Stats().meshUploads, 1);
    // The expected counts stay at 0 and 1 in each round, so the statistics cover a single frame
    // and do not add up.
    for (int frame = 0; frame < 3; ++frame) {
        for (Vec3& p : tube->MutablePositions()) p.x *= 1.1f;
        // Positions are edited through a reference, and this call then announces the change. The
        // frame after the loop makes no such call and expects no update.
        tube->MarkVerticesChanged();
        runtime->Frame(1.0 / 60.0);
        EXPECT_EQ(window->Presenter().Stats().meshUploads, 0);
        EXPECT_EQ(window->Presenter().Stats().vertexUpdates, 1);
    }
    runtime->Frame(1.0 / 60.0);  // untouched: nothing goes up
    EXPECT_EQ(window->Presenter().Stats().vertexUpdates, 0);
    // The vertices stay the same but the index list shrinks to one triangle, so the expected
    // result is a full upload, not a vertex update.
    tube->Set(tube->Positions(), tube->Normals(), tube->Uvs(), {0, 1, 2});  // a new shape: sent whole
    runtime->Frame(1.0 / 60.0);
    EXPECT_EQ(window->Presenter().Stats().meshUploads, 1);
    runtime->SetPresenter(nullptr);
}

TEST_F(OffscreenRenderer, TheDebugOverlayDrawsTheFrameTimeGraph) {
    OPEN_OR_SKIP(false);
    auto runtime = MakeRuntime();
    runtime->SetPresenter(&window->Presenter());
    runtime->Frame(1.0 / 60.0);  // an empty scene is dark grey
    // The baseline has to be taken before the overlay is switched on.
    auto plain = Shoot();
    window->Presenter().SetOverlayVisible(true);
    // Fills the graph with 120 samples of 0.010 s before the frame that draws it.
    for (int i = 0; i < 120; ++i) window->Presenter().RecordFrameTime(0.010f);
    runtime->Frame(1.0 / 60.0);
    auto overlay = Shoot();
    ASSERT_TRUE(plain && overlay);
    // The bars stand in the bottom-left corner, 10 ms tall and green (fast frames) on the grey.
    auto at = [](const Texture& t, int x, int y) { return t.Pixels().data() + (static_cast<size_t>(y) * t.Width() + x) * 4; };
    // The same pixel is read from both pictures, so only the overlay can account for the change.
    // The checks use its green byte, with a gap between 60 and 120 so that small rendering
    // differences do not matter.
    const uint8_t* before = at(*plain, 20, 12);
    const uint8_t* after = at(*overlay, 20, 12);
    EXPECT_LT(before[1], 60);
    EXPECT_GT(after[1], 120);
    runtime->SetPresenter(nullptr);
}

TEST_F(OffscreenRenderer, TheWindowTellsTheDeviceItsPixelSize) {
    OPEN_OR_SKIP(false);
    auto runtime = MakeRuntime();
    // Window and runtime are created separately, and this is the call that brings them together,
    // so the sizes are compared only after it.
    EXPECT_TRUE(window->PumpEvents(*runtime));
    EXPECT_EQ(runtime->GetDevice().ScreenWidth(), window->PixelWidth());
    EXPECT_EQ(runtime->GetDevice().ScreenHeight(), window->PixelHeight());
    // The fixed numbers show that the window has the requested size; the checks above would also
    // pass if both sides agreed on a wrong one.
    EXPECT_EQ(window->PixelWidth(), 180);
    EXPECT_EQ(window->PixelHeight(), 320);
}

}  // namespace
