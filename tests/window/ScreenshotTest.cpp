// The real executable draws the demo scene in a window, under SDL's offscreen driver (no display
// at all) and under an Xvfb server of its own, and writes a screenshot: the picture must not be
// blank and must show the scene's colours where the scene puts them. A scene written here checks
// that the shadow flags of renderers change the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using Engine::Vec3;
using namespace TestSupport;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

/// A screenshot's pixels, bottom row first like the engine's screen coordinates.
struct Picture {
    std::shared_ptr<Engine::Texture> image;

    int Width() const { return image->Width(); }
    int Height() const { return image->Height(); }
    /// The per-channel median of a 5×5 patch around a pixel (bottom-left origin), so a stray
    /// confetti edge does not decide a check.
    Engine::Rgba At(float x, float y) const {
        std::vector<int> channel[3];
        int cx = static_cast<int>(x), cy = static_cast<int>(y);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                int px = std::clamp(cx + dx, 0, Width() - 1), py = std::clamp(cy + dy, 0, Height() - 1);
                const uint8_t* p = image->Pixels().data() + (static_cast<size_t>(py) * Width() + px) * 4;
                for (int c = 0; c < 3; ++c) channel[c].push_back(p[c]);
            }
        }
        float out[3];
        for (int c = 0; c < 3; ++c) {
            std::nth_element(channel[c].begin(), channel[c].begin() + 12, channel[c].end());
            out[c] = static_cast<float>(channel[c][12]);
        }
        return {out[0], out[1], out[2], 255};
    }
};

std::string Describe(const Engine::Rgba& c) {
    std::ostringstream s;
    s << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

float Luminance(const Engine::Rgba& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

/// Where the scene's own camera puts world points on a kWidth × kHeight screen: the scene file is
/// loaded here headless, exactly as the game loads it.
class SceneProbe {
public:
    bool Load(const std::string& assets, const std::string& scene, std::string& error) {
        Engine::RuntimeOptions options;
        options.assetsRoot = assets;
        runtime_ = std::make_unique<Engine::Runtime>(options);
        if (!runtime_->GetScene().Load(scene)) {
            error = "the scene " + scene + " does not load headless";
            return false;
        }
        camera_ = Engine::Camera::Main(runtime_->GetScene());
        if (!camera_) error = "the scene " + scene + " has no camera";
        return camera_ != nullptr;
    }
    Engine::SceneNode* Node(const std::string& path) const { return runtime_->GetScene().FindNode(path); }
    Vec3 Screen(const Vec3& world) const { return camera_->WorldToScreenPoint(world, kWidth, kHeight); }

private:
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::Camera* camera_ = nullptr;
};

class WindowScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("jelly-screenshot");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder);
    }

    /// Runs the game for some frames with a screenshot; false (with `why`) when it could not draw.
    bool Shoot(const std::vector<std::string>& env, const std::string& assets, const std::string& scene,
               const fs::path& png, std::string& why) {
        fs::path log = folder / (png.stem().string() + ".log");
        ChildProcess game;
        bool started = game.Start({JELLY_EXE, "--assets", assets, "--scene", scene, "--frames", "20", "--window",
                                   std::to_string(kWidth) + "x" + std::to_string(kHeight), "--screenshot",
                                   png.string(), "--data-dir", (folder / "data").string()},
                                  env, log);
        int code = -1;  // also when it had to be stopped
        if (started && game.WaitForExit(std::chrono::seconds(120))) {
            code = game.ExitCode();
        } else {
            game.Stop();
        }
        output = ReadFile(log);
        if (code != 0 || !fs::exists(png)) {
            why = "the game exited with " + std::to_string(code) + ":\n" + output;
            return false;
        }
        std::string bytes = ReadFile(png);
        std::string error;
        picture.image = Engine::Texture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
        if (!picture.image) {
            why = png.string() + " is no readable PNG: " + error;
            return false;
        }
        return true;
    }

    // The window could not be made at all (as opposed to drawing something wrong).
    bool CouldNotOpen() const {
        return output.find("cannot create an OpenGL context") != std::string::npos ||
               output.find("cannot start SDL video") != std::string::npos;
    }

    void ExpectDemoScene() {
        ASSERT_EQ(picture.Width(), kWidth);
        ASSERT_EQ(picture.Height(), kHeight);

        // Not blank: many colours and real contrast.
        std::set<int> colours;
        float darkest = 255, brightest = 0;
        const auto& px = picture.image->Pixels();
        for (size_t i = 0; i < px.size(); i += 4 * 7) {
            colours.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
            float l = 0.299f * px[i] + 0.587f * px[i + 1] + 0.114f * px[i + 2];
            darkest = std::min(darkest, l);
            brightest = std::max(brightest, l);
        }
        EXPECT_GT(colours.size(), 200u);
        EXPECT_GT(brightest - darkest, 120.0f);

        SceneProbe probe;
        std::string error;
        ASSERT_TRUE(probe.Load(JELLY_ASSETS_DIR, "Scenes/Demo", error)) << error;
        auto at = [&](const char* node) {
            Engine::SceneNode* n = probe.Node(node);
            EXPECT_NE(n, nullptr) << node;
            Vec3 s = probe.Screen(n ? n->Position() : Vec3{});
            return picture.At(s.x, s.y);
        };
        Engine::Rgba red = at("Demo/RedBall");
        EXPECT_TRUE(red.r > 120 && red.r > 1.6f * red.g && red.r > 1.6f * red.b) << "red ball: " << Describe(red);
        Engine::Rgba blue = at("Demo/BlueBox");
        EXPECT_TRUE(blue.b > 120 && blue.b > 1.3f * blue.r && blue.b > blue.g) << "blue box: " << Describe(blue);
        Engine::Rgba yellow = at("Demo/JellyCapsule");
        EXPECT_TRUE(yellow.r > 150 && yellow.g > 110 && yellow.b < 0.6f * yellow.r) << "capsule: " << Describe(yellow);
        Engine::Rgba lamp = at("Demo/OrangeCylinder/Lamp");
        EXPECT_TRUE(lamp.r > 200 && lamp.g > 170) << "lamp: " << Describe(lamp);
        Vec3 floorPoint = probe.Screen({0, -1.5f, 7});
        Engine::Rgba grass = picture.At(floorPoint.x, floorPoint.y);
        EXPECT_TRUE(grass.g > grass.r && grass.g > grass.b) << "floor: " << Describe(grass);
        Engine::Rgba sky = picture.At(kWidth / 2.0f, kHeight - 4.0f);
        EXPECT_TRUE(sky.b > 150 && sky.b > sky.r && sky.b >= sky.g) << "sky: " << Describe(sky);
    }

    fs::path folder;
    std::string output;
    Picture picture;
};

TEST_F(WindowScreenshot, TheOffscreenDriverDrawsTheDemoScene) {
    std::string why;
    fs::path png = folder / "offscreen.png";
    if (!Shoot({"SDL_VIDEODRIVER=offscreen", "DISPLAY="}, JELLY_ASSETS_DIR, "Scenes/Demo", png, why)) {
        if (CouldNotOpen()) SKIP_UNLESS_CI("no OpenGL without a display here (SDL offscreen needs EGL): " + why);
        FAIL() << why;
    }
    ExpectDemoScene();
}

TEST_F(WindowScreenshot, AnXvfbWindowDrawsTheDemoScene) {
    if (FindOnPath("Xvfb").empty()) SKIP_UNLESS_CI("Xvfb is not installed (scripts/install-deps.sh brings it)");
    VirtualDisplay server;
    if (!server.Start(folder, "1280x1280x24")) {
        SKIP_UNLESS_CI("Xvfb did not start: " + ReadFile(folder / "xvfb.log"));
    }
    std::string why;
    fs::path png = folder / "xvfb.png";
    if (!Shoot({"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.Name()}, JELLY_ASSETS_DIR, "Scenes/Demo", png, why)) {
        FAIL() << why;
    }
    ExpectDemoScene();
}

// Three floor tiles with a box hovering over each, seen from straight above with the light
// slanting toward +Z: the first box casts onto its tile, the second does not cast, the third
// tile does not receive.
constexpr const char* kShadowScene = R"({ "version": 1, "root": { "name": "Shadows", "children": [
  { "name": "Camera", "position": [0, 30, 0], "rotation": [90, 180, 0],
    "components": [ { "type": "Camera", "fieldOfView": 40, "clear": "color", "background": "#202020" } ] },
  { "name": "Sun", "rotation": [53.13, 0, 0],
    "components": [ { "type": "DirectionalLight", "color": "#FFFFFF", "shadowStrength": 0.8 },
                    { "type": "RenderSettings", "ambientSky": "#404040", "ambientGround": "#404040",
                      "shadowDistance": 60 } ] },
  { "name": "Casting", "position": [4, 0, 0], "children": [
    { "name": "Tile", "components": [ { "type": "MeshRenderer", "mesh": "box", "shape": { "size": [3.5, 0.2, 10] },
                                         "materials": ["Materials/White"] } ] },
    { "name": "Box", "position": [0, 2.1, -1], "components": [ { "type": "MeshRenderer", "mesh": "box",
                                         "shape": { "size": [2, 0.4, 2] }, "materials": ["Materials/White"] } ] } ] },
  { "name": "NotCasting", "position": [0, 0, 0], "children": [
    { "name": "Tile", "components": [ { "type": "MeshRenderer", "mesh": "box", "shape": { "size": [3.5, 0.2, 10] },
                                         "materials": ["Materials/White"] } ] },
    { "name": "Box", "position": [0, 2.1, -1], "components": [ { "type": "MeshRenderer", "mesh": "box",
                                         "shape": { "size": [2, 0.4, 2] }, "materials": ["Materials/White"],
                                         "castShadows": false } ] } ] },
  { "name": "NotReceiving", "position": [-4, 0, 0], "children": [
    { "name": "Tile", "components": [ { "type": "MeshRenderer", "mesh": "box", "shape": { "size": [3.5, 0.2, 10] },
                                         "materials": ["Materials/White"], "receiveShadows": false } ] },
    { "name": "Box", "position": [0, 2.1, -1], "components": [ { "type": "MeshRenderer", "mesh": "box",
                                         "shape": { "size": [2, 0.4, 2] }, "materials": ["Materials/White"] } ] } ] }
] } })";

TEST_F(WindowScreenshot, ShadowsFollowTheCastAndReceiveFlags) {
    fs::path assets = folder / "assets";
    fs::create_directories(assets / "Scenes");
    fs::create_directories(assets / "Materials");
    std::ofstream(assets / "Scenes" / "Shadows.json") << kShadowScene;
    std::ofstream(assets / "Materials" / "White.json") << R"({ "version": 1, "color": "#E0E0E0", "rim": 0 })";

    std::string why;
    fs::path png = folder / "shadows.png";
    if (!Shoot({"SDL_VIDEODRIVER=offscreen", "DISPLAY="}, assets.string(), "Scenes/Shadows", png, why)) {
        if (CouldNotOpen()) SKIP_UNLESS_CI("no OpenGL without a display here (SDL offscreen needs EGL): " + why);
        FAIL() << why;
    }
    SceneProbe probe;
    std::string error;
    ASSERT_TRUE(probe.Load(assets.string(), "Scenes/Shadows", error)) << error;
    Engine::DirectionalLight* sun = probe.Node("Shadows/Sun")->GetComponent<Engine::DirectionalLight>();
    Vec3 toward = sun->Direction();
    ASSERT_GT(toward.z, 0.1f);
    for (const char* setup : {"Casting", "NotCasting", "NotReceiving"}) {
        // Where light grazing the box's centre meets the tile's top, and a spot as far on the
        // other side of the box, which no shadow reaches.
        Vec3 box = probe.Node(std::string("Shadows/") + setup + "/Box")->Position();
        float reach = (box.y - 0.1f) / -toward.y;
        Vec3 shadowSpot = box + toward * reach;
        Vec3 litSpot = {shadowSpot.x, 0.1f, box.z - (shadowSpot.z - box.z)};
        Vec3 s = probe.Screen(shadowSpot), l = probe.Screen(litSpot);
        float shaded = Luminance(picture.At(s.x, s.y)), lit = Luminance(picture.At(l.x, l.y));
        if (std::string(setup) == "Casting") {
            EXPECT_LT(shaded, 0.7f * lit) << setup << ": shadow " << shaded << ", lit " << lit;
        } else {
            EXPECT_GT(shaded, 0.9f * lit) << setup << ": shadow " << shaded << ", lit " << lit;
        }
    }
}

}  // namespace
