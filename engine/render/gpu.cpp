#include "engine/render/gpu.h"

#include "engine/core/log.h"
#include "engine/render/shaders.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <map>
#include <memory>

namespace engine::render::gpu {

namespace {

#ifdef ENGINE_GLES
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

struct Cache {
    std::map<std::string, std::unique_ptr<Program>> programs;
    unsigned emptyVao = 0;
    unsigned white = 0;
} g;

unsigned Compile(GLenum type, const std::string& text, const std::string& name) {
    const GLuint s = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char logText[2048];
        glGetShaderInfoLog(s, sizeof logText, nullptr, logText);
        core::log::Error("Shader {} ({}): {}", name,
                         type == GL_VERTEX_SHADER ? "vertex" : "fragment", logText);
    }
    return s;
}

unsigned Link(const std::string& name, const std::vector<std::string>& keywords) {
    const shaders::Source* src = shaders::Find(name);
    if (!src) {
        core::log::Error("No shader named {}", name);
        return 0;
    }
    std::string prelude = kVersion;
    for (const auto& k : keywords) prelude += "#define " + k + " 1\n";
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude + src->vertex, name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + src->fragment, name);
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char logText[2048];
        glGetProgramInfoLog(p, sizeof logText, nullptr, logText);
        core::log::Error("Shader {} does not link: {}", name, logText);
    }
    return p;
}

}  // namespace

bool ContextCurrent() {
    return SDL_GL_GetCurrentContext() != nullptr;
}

void Program::Use() const {
    glUseProgram(id_);
}

int Program::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

void Program::Set(const char* n, int v) {
    glUniform1i(Location(n), v);
}
void Program::Set(const char* n, float v) {
    glUniform1f(Location(n), v);
}
void Program::Set(const char* n, const glm::vec2& v) {
    glUniform2fv(Location(n), 1, glm::value_ptr(v));
}
void Program::Set(const char* n, const glm::vec3& v) {
    glUniform3fv(Location(n), 1, glm::value_ptr(v));
}
void Program::Set(const char* n, const glm::vec4& v) {
    glUniform4fv(Location(n), 1, glm::value_ptr(v));
}
void Program::Set(const char* n, const glm::mat3& v) {
    glUniformMatrix3fv(Location(n), 1, GL_FALSE, glm::value_ptr(v));
}
void Program::Set(const char* n, const glm::mat4& v) {
    glUniformMatrix4fv(Location(n), 1, GL_FALSE, glm::value_ptr(v));
}

Program& GetProgram(const std::string& shader, const std::vector<std::string>& keywords) {
    std::string key = shader;
    for (const auto& k : keywords) key += "|" + k;
    auto& slot = g.programs[key];
    if (!slot) slot = std::make_unique<Program>(Link(shader, keywords));
    return *slot;
}

void DrawFullScreenTriangle() {
    if (!g.emptyVao) glGenVertexArrays(1, &g.emptyVao);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

unsigned WhiteTexture() {
    if (!g.white) {
        const unsigned char px[4] = {255, 255, 255, 255};
        glGenTextures(1, &g.white);
        glBindTexture(GL_TEXTURE_2D, g.white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return g.white;
}

void BindTexture(int unit, unsigned texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void ReleaseAll() {
    if (ContextCurrent()) {
        for (auto& [key, p] : g.programs) glDeleteProgram(p->id());
        if (g.emptyVao) glDeleteVertexArrays(1, &g.emptyVao);
        if (g.white) glDeleteTextures(1, &g.white);
    }
    g = Cache{};
}

}  // namespace engine::render::gpu
