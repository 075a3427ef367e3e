#include "platform/render/detail/SceneTarget.h"

#include <string>

namespace Engine::detail {

namespace {

constexpr const char* kStretchVertexShader = R"(
out vec2 vUv;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kStretchFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

// Edge smoothing in one pass over the finished picture, cheap enough for a software GPU: one linear
// read at a pixel's upper-right corner averages its 2x2 block; where that differs from the pixel
// (a polygon's edge), a second read at its lower-left corner and the pixel itself are blended into a
// soft three-by-three step across the edge. Flat pixels cost two reads and keep their colour.
constexpr const char* kSmoothFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 corner = (floor(vUv / uTexel) + 1.0) * uTexel;
    vec3 middle = texture(uPicture, corner - 0.5 * uTexel).rgb;
    vec3 upper = texture(uPicture, corner).rgb;
    float lumaM = Luma(middle);
    if (abs(Luma(upper) - lumaM) < max(0.06, lumaM * 0.2)) {
        fragColor = vec4(middle, 1.0);
        return;
    }
    vec3 lower = texture(uPicture, corner - uTexel).rgb;
    fragColor = vec4(middle * 0.5 + (upper + lower) * 0.25, 1.0);
}
)";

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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

bool Complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

SceneTarget::~SceneTarget() {
    Release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void SceneTarget::Release() {
    GLuint framebuffers[2] = {drawFramebuffer_, resolveFramebuffer_};
    glDeleteFramebuffers(2, framebuffers);
    GLuint renderbuffers[2] = {samples_ > 0 ? drawColor_ : 0u, drawDepth_};
    glDeleteRenderbuffers(2, renderbuffers);
    if (picture_) glDeleteTextures(1, &picture_);
    drawFramebuffer_ = drawColor_ = drawDepth_ = resolveFramebuffer_ = picture_ = 0;
    width_ = height_ = 0;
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
    drawDepth_ = MakeRenderbuffer(GL_DEPTH_COMPONENT24, samples, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    bool ok = Complete();
    if (ok && samples > 0) {
        glGenFramebuffers(1, &resolveFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
        ok = Complete();
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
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
    smoothTexel_ = smooth_.Uniform("uTexel");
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
        smooth_.Use();
        glUniform1i(smoothPicture_, 0);
        glUniform2f(smoothTexel_, 1.0f / static_cast<float>(pictureWidth), 1.0f / static_cast<float>(pictureHeight));
    } else {
        stretch_.Use();
        glUniform1i(stretchPicture_, 0);
    }
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glUseProgram(0);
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
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer);
    DrawOver(picture_, width_, height_, windowWidth, windowHeight, smoothEdges);
}

}  // namespace Engine::detail
