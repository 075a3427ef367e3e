/*
 * Draws a scene into an offscreen framebuffer, then lays the finished picture over the window with
 * one large triangle. Ensure must succeed before Bind and PresentTo; the caller binds, draws the
 * scene and presents. With samples, the scene goes into multisampled renderbuffers that are
 * resolved into the picture texture on presenting; without them it is drawn straight into that
 * texture. Ensure puts the earlier framebuffer binding back, while presenting leaves the window's
 * framebuffer bound and fixed depth, cull and blend states behind.
 */
#include "platform/render/detail/SceneTarget.h"

#include <string>

namespace Engine::detail {

namespace {

// The corners come from gl_VertexID alone: (-1,-1), (3,-1) and (-1,3). vUv runs from 0 to 2 along
// the triangle's legs, so the visible square gets exactly 0 to 1.
constexpr const char* kStretchVertexShader = R"(
out vec2 vUv;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Alpha is written as 1 whatever the scene left in the picture, so the window's pixels end up
// opaque.
constexpr const char* kStretchFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

// Edge smoothing in one pass over the finished picture, cheap enough for a software GPU: a pixel and
// its four neighbours are read as they are (a software sampler filters a texel at about twice the cost
// of reading one, and it runs both sides of every branch, so the pass is straight-line code). Where
// their brightness differs (a polygon's edge), the pixel is blended, up to half way, with the neighbours
// across the edge: a soft three-pixel step across an edge that stays sharp along it. Flat pixels keep
// their colour.
constexpr const char* kSmoothFragmentShader = R"(
uniform sampler2D uPicture;
uniform ivec2 uLast;  // the picture's last pixel
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Read(ivec2 p) { return texelFetch(uPicture, clamp(p, ivec2(0), uLast), 0).rgb; }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 middle = Read(p);
    vec3 up = Read(p + ivec2(0, 1));
    vec3 down = Read(p - ivec2(0, 1));
    vec3 right = Read(p + ivec2(1, 0));
    vec3 left = Read(p - ivec2(1, 0));
    float m = Luma(middle), u = Luma(up), d = Luma(down), r = Luma(right), l = Luma(left);
    float contrast = max(max(max(u, d), max(r, l)), m) - min(min(min(u, d), min(r, l)), m);
    float amount = clamp((contrast - max(0.03, m * 0.1)) * 8.0, 0.0, 0.5);
    // An edge running across the picture changes brightness up and down, one running up it left and
    // right: the pair that changes more weighs more, so a slanted edge blends with all four.
    float acrossRows = abs(u + d - 2.0 * m), acrossColumns = abs(r + l - 2.0 * m);
    vec3 beside = ((up + down) * acrossRows + (right + left) * acrossColumns) * (0.5 / max(acrossRows + acrossColumns, 1e-4));
    fragColor = vec4(mix(middle, beside, amount), 1.0);
}
)";

// The caller owns the returned name. The buffer stays bound to GL_RENDERBUFFER; Ensure unbinds it
// once the attachments are made.
GLuint MakeRenderbuffer(GLenum format, int samples, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    return buffer;
}

GLuint MakePicture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and the default minifying filter expects mipmaps: without
    // this line it would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the linear filter from mixing in the opposite edge along the picture's
    // border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Checks the framebuffer bound at the moment, so it must follow the attachments and come before
// the next bind.
bool Complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

// The vertex array does not depend on the size, so Release leaves it and it goes here. The GL
// context must still be current.
SceneTarget::~SceneTarget() {
    Release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void SceneTarget::Release() {
    GLuint framebuffers[2] = {drawFramebuffer_, resolveFramebuffer_};
    glDeleteFramebuffers(2, framebuffers);
    // Without samples drawColor_ holds the picture's texture name. Textures and renderbuffers are
    // numbered separately, so deleting it here could hit an unrelated renderbuffer; 0 is ignored
    // by the delete calls, which also lets a half-built target be released.
    GLuint renderbuffers[2] = {samples_ > 0 ? drawColor_ : 0u, drawDepth_};
    glDeleteRenderbuffers(2, renderbuffers);
    if (picture_) glDeleteTextures(1, &picture_);
    drawFramebuffer_ = drawColor_ = drawDepth_ = resolveFramebuffer_ = picture_ = 0;
    width_ = height_ = 0;
    // -1 matches no real sample count, since 0 already means a target without multisampling.
    samples_ = -1;
}

bool SceneTarget::Ensure(int width, int height, int samples) {
    if (width == width_ && height == height_ && samples == samples_) return true;
    Release();
    if (!BuildPrograms()) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request above the driver's limit is lowered, not refused: asking for 8 where 4 is the most
    // builds with 4, and Samples() then reports 4.
    if (samples > maxSamples) samples = maxSamples;

    picture_ = MakePicture(width, height);
    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    if (samples > 0) {
        drawColor_ = MakeRenderbuffer(GL_RGBA8, samples, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
    } else {
        drawColor_ = picture_;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    }
    // Depth takes the same lowered sample count as colour, because attachments with differing
    // counts make the framebuffer incomplete.
    drawDepth_ = MakeRenderbuffer(GL_DEPTH_COMPONENT24, samples, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    bool ok = Complete();
    // The multisampled renderbuffer cannot be sampled as an ordinary texture, so a second
    // framebuffer gives the resolve a way to write into picture_.
    if (ok && samples > 0) {
        glGenFramebuffers(1, &resolveFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
        ok = Complete();
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // These are set before the failure check because Release reads samples_ to tell whether
    // drawColor_ is a renderbuffer or the texture.
    width_ = width;
    height_ = height;
    samples_ = samples;
    if (!ok) Release();
    return ok;
}

bool SceneTarget::BuildPrograms() {
    if (stretch_.Id()) return true;
    std::string error;
    if (!stretch_.Build("stretch", kStretchVertexShader, kStretchFragmentShader, error)) return false;
    if (!smooth_.Build("smooth", kStretchVertexShader, kSmoothFragmentShader, error)) return false;
    stretchPicture_ = stretch_.Uniform("uPicture");
    smoothPicture_ = smooth_.Uniform("uPicture");
    smoothLast_ = smooth_.Uniform("uLast");
    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void SceneTarget::DrawOver(GLuint picture, int pictureWidth, int pictureHeight, int width, int height,
                           bool smoothEdges) const {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    if (smoothEdges) {
        // This shader reads pixel for pixel at gl_FragCoord and does not stretch, so picture and
        // window must be the same size. For a pixel of brightness 0.5 with one neighbour at 0.6
        // and the rest equal, contrast is 0.1, the threshold 0.05, and the blend (0.1 - 0.05) * 8
        // = 0.4.
        smooth_.Use();
        glUniform1i(smoothPicture_, 0);
        // The last valid pixel, not the size: a width of 1280 gives 1279. Fetching outside the
        // texture would be undefined.
        glUniform2i(smoothLast_, pictureWidth - 1, pictureHeight - 1);
    } else {
        stretch_.Use();
        glUniform1i(stretchPicture_, 0);
    }
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
    // These are fixed values, not the ones found on entry. Blending stays off, the viewport stays
    // at the window's size and the picture stays bound to unit 0.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

void SceneTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_); }

void SceneTarget::PresentTo(GLuint windowFramebuffer, int windowWidth, int windowHeight, bool smoothEdges) const {
    if (samples_ > 0) {
        // A multisampled picture resolves at its own size into the picture texture.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        // A blit from a multisampled source needs equal rectangles, so it cannot scale as well;
        // DrawOver does the stretching.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // GL_FRAMEBUFFER sets both the read and the draw binding, which also ends the split made for
    // the resolve.
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer);
    DrawOver(picture_, width_, height_, windowWidth, windowHeight, smoothEdges);
}

}  // namespace Engine::detail
