/*
 * Turns the painted UI draw list into OpenGL calls. Each draw repaints the list, builds the GPU
 * objects the first time there is something to show, uploads all vertices and indices in one go
 * and then issues one indexed call per non-empty batch. Atlas pages reach the GPU lazily, through
 * a texture cache keyed by page id and refreshed when a page's version changes. The GL objects sit
 * in one struct whose destructor frees them, so the context must be current when the renderer is
 * destroyed as well as when it draws.
 */
#include "platform/ui/UiRenderer.h"

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/render/Window.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiPainter.h"

namespace Engine {

namespace {

// Positions arrive in pixels and are mapped to clip space: in a target 800 wide, x = 200 becomes
// 200 / 800 * 2 - 1 = -0.5. Y is not flipped, so 0 is the bottom row, the same origin as
// gl_FragCoord, which the clip test in the fragment shader relies on.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aParams;
layout(location = 6) in vec4 aClip;
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vShape;
out vec2 vParams;
out vec4 vClip;
void main() {
    gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vShape = aShape;
    vParams = aParams;
    vClip = aClip;
}
)";

// Shades: 0 solid, 1 atlas colour, 2 distance field (with an optional outline), 3 rounded rectangle.
const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vShape;
in vec2 vParams;
in vec4 vClip;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    if (gl_FragCoord.x < vClip.x || gl_FragCoord.y < vClip.y || gl_FragCoord.x > vClip.z || gl_FragCoord.y > vClip.w) {
        discard;
    }
    int shade = int(vParams.x + 0.5);
    vec4 color = vColor;
    if (shade == 1) {
        color *= texture(uAtlas, vUv);
    } else if (shade == 2) {
        float d = texture(uAtlas, vUv).a;
        float w = max(fwidth(d) * 0.75, 0.0001);
        float inside = smoothstep(0.5 - w, 0.5 + w, d);
        if (vParams.y > 0.0) {
            float ring = smoothstep(0.5 - vParams.y - w, 0.5 - vParams.y + w, d);
            color = vec4(mix(vOutline.rgb, vColor.rgb, inside), mix(vOutline.a * ring, vColor.a, inside));
        } else {
            color.a *= inside;
        }
    } else if (shade == 3) {
        float r = vParams.y;
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        color.a *= clamp(0.5 - dist, 0.0, 1.0);
    }
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

// GPU copy of one atlas page. Version and size describe the last upload, which is how TextureFor
// chooses between skipping, overwriting and reallocating.
struct PageTexture {
    GLuint texture = 0;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    // ForgetUnused counts this up and TextureFor sets it back to 0.
    int unusedFrames = 0;
};

/// Textures of pages not drawn for this many frames are freed (their atlas may be gone).
constexpr int kForgetAfterFrames = 600;

}  // namespace

// EnsureGpu fills a local instance and stores it only when complete, so a non-null gpu_ means that
// everything in here is ready to use.
struct UiRenderer::Gpu {
    detail::GlProgram program;
    GLint targetUniform = -1;
    GLint atlasUniform = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLuint blank = 0;  // bound for batches that sample nothing
    // Keyed by id rather than by pointer, so a page that has gone away leaves only an entry that
    // ages out.
    std::unordered_map<uint64_t, PageTexture> pages;

    // The zero checks matter when the shader fails to build: the struct is then destroyed before
    // any names were generated.
    ~Gpu() {
        for (auto& [id, page] : pages) glDeleteTextures(1, &page.texture);
        if (blank) glDeleteTextures(1, &blank);
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }

    // Leaves the page's texture bound to the active unit and uploads pixels only when the version
    // differs from the cached one.
    GLuint TextureFor(const UiAtlasPage& page) {
        // An unknown id inserts an empty entry here, which then takes the creation branch below.
        PageTexture& entry = pages[page.Id()];
        entry.unusedFrames = 0;
        if (!entry.texture) {
            glGenTextures(1, &entry.texture);
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            // The default minifying filter expects mipmaps. None are uploaded, so without this the
            // texture would be incomplete and could not be sampled.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glBindTexture(GL_TEXTURE_2D, entry.texture);
        }
        if (entry.version != page.Version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Storage is allocated for a first upload (the cached size is still 0 by 0) or a
            // changed size; otherwise the existing storage is overwritten in place.
            if (entry.width != page.Width() || entry.height != page.Height()) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, page.Width(), page.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             page.Pixels().data());
                entry.width = page.Width();
                entry.height = page.Height();
            } else {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.Width(), page.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                                page.Pixels().data());
            }
            entry.version = page.Version();
        }
        return entry.texture;
    }

    // Runs before the batches are drawn, so a page in steady use goes from 0 to 1 and back to 0
    // each frame, while an undrawn one is freed on the 601st call after its last use.
    void ForgetUnused() {
        for (auto it = pages.begin(); it != pages.end();) {
            if (++it->second.unusedFrames > kForgetAfterFrames) {
                glDeleteTextures(1, &it->second.texture);
                it = pages.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Constructor and destructor are defined here because the unique_ptr member needs the complete Gpu
// type to delete it.
UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

// A failed build is remembered in failed_, so later frames neither compile the shader again nor
// repeat the log message.
bool UiRenderer::EnsureGpu() {
    if (gpu_) return true;
    if (failed_) return false;
    auto gpu = std::make_unique<Gpu>();
    std::string error;
    if (!gpu->program.Build("ui", kVertexShader, kFragmentShader, error)) {
        Log::Errorf("ui: %s", error.c_str());
        failed_ = true;
        return false;
    }
    gpu->targetUniform = gpu->program.Uniform("uTarget");
    gpu->atlasUniform = gpu->program.Uniform("uAtlas");

    glGenVertexArrays(1, &gpu->vao);
    glGenBuffers(1, &gpu->vbo);
    glGenBuffers(1, &gpu->ebo);
    // The vertex array records the element buffer binding, and each attribute pointer captures the
    // array buffer bound at that moment, so both buffers are bound before the attributes are
    // described.
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ebo);
    const GLsizei stride = sizeof(UiVertex);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: a channel of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, outline)));
    glEnableVertexAttribArray(4);
    // Reads four consecutive floats starting at shapeX, so the shape fields must stay adjacent and
    // in order in UiVertex. The two floats from shade below follow the same rule.
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shapeX)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shade)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, clip)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &gpu->blank);
    glBindTexture(GL_TEXTURE_2D, gpu->blank);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gpu_ = std::move(gpu);
    return true;
}

// Nothing to draw counts as success; false means that the shader is unavailable. The list is
// painted before either check, so DrawList stays current even then.
bool UiRenderer::Draw(Scene& scene, int width, int height) {
    drawCalls_ = 0;
    UiPainter::Paint(scene, {static_cast<float>(width), static_cast<float>(height)}, list_);
    if (list_.Batches().empty() || width <= 0 || height <= 0) return true;
    if (!EnsureGpu()) return false;
    Gpu& gpu = *gpu_;

    glViewport(0, 0, width, height);
    // Quads are layered by list order, not by depth. Scissoring is off because the shader clips
    // per vertex data, which lets quads with different clip rectangles share one batch.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    gpu.program.Use();
    glUniform2f(gpu.targetUniform, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(gpu.atlasUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    const auto& vertices = list_.Vertices();
    const auto& indices = list_.Indices();
    // Respecifying the whole store lets the driver hand out fresh memory instead of waiting for
    // the GPU to finish with the previous contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);

    gpu.ForgetUnused();
    for (const UiBatch& batch : list_.Batches()) {
        if (batch.indexCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, batch.page ? gpu.TextureFor(*batch.page) : gpu.blank);
        // The last argument is a byte offset into the element buffer: a firstIndex of 6 becomes
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    // Depth clears obey the depth mask, so leaving it off would keep a later clear from working.
    // Depth testing, culling and scissoring stay disabled after Draw.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return true;
}

// The drawer shares ownership of the renderer but holds the window and runtime as plain pointers,
// so both must outlive it. The pixel size is read on every call, which picks up resizes.
void UiRenderer::Install(Window& window, Runtime& runtime) {
    auto renderer = std::make_shared<UiRenderer>();
    Window* target = &window;
    Runtime* owner = &runtime;
    window.Presenter().SetUiDrawer([renderer, target, owner] {
        renderer->Draw(owner->GetScene(), target->PixelWidth(), target->PixelHeight());
    });
}

}  // namespace Engine
