/*
 * Builds GL programs from a vertex and a fragment source, with a prelude chosen for the current
 * context in front of each. Build compiles both stages, links them and keeps the result in id_; a
 * failure leaves id_ at 0 and puts the stage and the driver's log into the error text. The context
 * must be current for building and for destroying a program.
 */
#include "platform/render/detail/GlProgram.h"

#include <vector>

namespace Engine::detail {

bool ContextIsEs() { return !epoxy_is_desktop_gl(); }

namespace {

const char* Prelude() {
    return ContextIsEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                           "precision mediump sampler2DShadow;\n"
                         : "#version 330 core\n";
}

GLuint Compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    // The version line has to come first in a shader, so the sources must not carry their own.
    const char* parts[2] = {Prelude(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the text is a valid empty string when the driver has no log.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() { Destroy(); }

void GlProgram::Destroy() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    Destroy();
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string("shader ") + name + " (vertex): " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string("shader ") + name + " (fragment): " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(id_, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string("shader ") + name + " (link): " + text.data();
    Destroy();
    return false;
}

}  // namespace Engine::detail
