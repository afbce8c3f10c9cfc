/*
 * Builds shader programs on first request, keeps them in memory by shader name and keywords, and
 * offers small helpers for drawing and binding. GetProgram looks in the memory cache, then Build
 * tries the binary on disk, and only then is the GLSL text compiled and the result saved.
 * Everything cached sits in the global g and belongs to the GL context, so a context must be
 * current for building and drawing, and ReleaseAll should run while it still is.
 */
#include "engine/render/gpu.h"

#include "engine/core/log.h"
#include "engine/render/shaders.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>
#include <glm/gtc/type_ptr.hpp>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

namespace engine::render::gpu {

namespace {

#ifdef ENGINE_GLES
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

// A GL name of 0 means the object has not been made yet; both are created on first use.
struct Cache {
    std::map<std::string, std::unique_ptr<Program>> programs;
    unsigned emptyVao = 0;
    unsigned white = 0;
} g;

std::filesystem::path g_programFolder;

// Returns the shader object even when compiling fails: the error is logged here, and the failure
// shows again as a failed link.
unsigned Compile(GLenum type, const std::string& text, const std::string& name) {
    const GLuint s = glCreateShader(type);
    const char* src = text.c_str();
    // Null lengths tell GL that the text ends at its terminating zero.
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

// The #version line has to come before the defines and the shader's own text. The keyword NO_FOG,
// for example, adds "#define NO_FOG 1" after it.
std::string Prelude(const std::vector<std::string>& keywords) {
    std::string prelude = kVersion;
    for (const auto& k : keywords) prelude += "#define " + k + " 1\n";
    return prelude;
}

bool Linked(unsigned program) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

// Returns the program whether or not it linked, so callers that care must ask Linked.
unsigned Link(const std::string& name, const std::string& prelude, const shaders::Source& src) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude + src.vertex, name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + src.fragment, name);
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A deleted shader that is still attached is only marked, and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!Linked(p)) {
        char logText[2048];
        glGetProgramInfoLog(p, sizeof logText, nullptr, logText);
        core::log::Error("Shader {} does not link: {}", name, logText);
    }
    return p;
}

// Linked programs are kept between runs as the driver's own binaries: a program loaded from one
// needs no GLSL compiler, whose start-up work (every built-in function of the language, about
// 6 MiB with Mesa) would stay in memory for the whole run. A file counts only for the same
// shader text on the same driver; any other, and any the driver refuses, is compiled again and
// written anew.
struct BinaryHeader {
    char magic[4];
    uint32_t version;
    uint64_t stamp;  // of the shader text and the driver
    uint32_t format;
    uint32_t length;
};
constexpr char kMagic[4] = {'S', 'L', 'P', 'B'};
// The header is written as raw memory, so a change to BinaryHeader needs a new number here; files
// with another one are then rejected and rebuilt.
constexpr uint32_t kBinaryVersion = 1;
// 16 MiB, applied both when saving and before a loaded length is used to size a buffer.
constexpr uint32_t kMaxBinary = 16u << 20;

uint64_t Stamp(const std::string& prelude, const shaders::Source& src) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    auto add = [&h](const char* text) {
        // A null string counts as empty.
        for (const char* c = text ? text : ""; *c; ++c)
            h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        // Marks the end of each string, so that "ab" followed by "c" hashes differently from "a"
        // followed by "bc".
        h = (h ^ 0xffu) * 1099511628211ull;
    };
    for (const GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION})
        add(reinterpret_cast<const char*>(glGetString(e)));
    add(prelude.c_str());
    add(src.vertex.c_str());
    add(src.fragment.c_str());
    return h;
}

// An empty path means no disk cache: either no folder is set or the driver offers no binary
// format.
std::filesystem::path BinaryFile(const std::string& key) {
    if (g_programFolder.empty()) return {};
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return {};
    std::string name = key;
    // The key's separators and other special characters become '+', so "lit|NO_FOG" is kept as
    // "lit+NO_FOG.bin".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '+';
    return g_programFolder / (name + ".bin");
}

// Returns 0 whenever the file cannot be used, which makes Build fall back to compiling. The checks
// go from cheap to costly: header, stamp, full length, and last the driver's own verdict.
unsigned LoadBinary(const std::filesystem::path& file, uint64_t stamp, const std::string& key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;  // not kept yet
    BinaryHeader h{};
    in.read(reinterpret_cast<char*>(&h), sizeof h);
    const bool whole = in && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
                       h.version == kBinaryVersion && h.length > 0 && h.length <= kMaxBinary;
    if (!whole) {
        core::log::Warn("Shader cache file {} is damaged; compiling {} again", file.string(), key);
        return 0;
    }
    // Tested before the data is read, since a binary for other text or another driver is of no
    // use.
    if (h.stamp != stamp) {
        core::log::Info("Shader {} or the graphics driver changed; compiling it again", key);
        return 0;
    }
    std::vector<char> data(h.length);
    in.read(data.data(), h.length);
    if (in.gcount() != static_cast<std::streamsize>(h.length)) {
        core::log::Warn("Shader cache file {} is cut short; compiling {} again", file.string(),
                        key);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glProgramBinary(p, h.format, data.data(), static_cast<GLsizei>(h.length));
    if (Linked(p)) return p;
    glDeleteProgram(p);
    // A refused binary can leave GL errors queued; they are drained so that a later check does not
    // take them for its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    core::log::Warn("The graphics driver refused the kept shader {}; compiling it again", key);
    return 0;
}

// Written beside (a name of this process's own: games started at once write the same programs)
// and renamed over the old file, so a reader never meets half of one.
void SaveBinary(const std::filesystem::path& file, uint64_t stamp, unsigned program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // Skips programs for which the driver offers no binary, and those LoadBinary would reject as
    // too long.
    if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinary) return;
    std::vector<char> data(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, data.data());
    if (written <= 0) return;
    BinaryHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kBinaryVersion;
    h.stamp = stamp;
    h.format = format;
    // The count the driver actually wrote, which is also how many bytes follow the header.
    h.length = static_cast<uint32_t>(written);
    std::error_code ec;
    // A failure here is not handled at once; it shows when the temporary file cannot be opened.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Process 4242 writes "lit.bin.4242.new" first. Being in the same folder, it can be renamed
    // without copying.
    const std::filesystem::path temp = file.string() + "." + std::to_string(getpid()) + ".new";
    {
        // The stream lives only in this block, so it is flushed and closed before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(data.data(), written);
        if (!out) {
            core::log::Warn("Cannot keep the compiled shader in {}", temp.string());
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        core::log::Warn("Cannot keep the compiled shader in {}: {}", file.string(), ec.message());
        std::filesystem::remove(temp, ec);
    }
}

unsigned Build(const std::string& name, const std::vector<std::string>& keywords,
               const std::string& key) {
    const shaders::Source* src = shaders::Find(name);
    if (!src) {
        core::log::Error("No shader named {}", name);
        // GetProgram caches this 0 too, so an unknown name is logged once and not on each request.
        return 0;
    }
    const std::string prelude = Prelude(keywords);
    const std::filesystem::path file = BinaryFile(key);
    if (file.empty()) return Link(name, prelude, *src);
    const uint64_t stamp = Stamp(prelude, *src);
    if (const unsigned kept = LoadBinary(file, stamp, key)) return kept;
    const unsigned p = Link(name, prelude, *src);
    // A program that failed to link is never written to disk.
    if (Linked(p)) SaveBinary(file, stamp, p);
    return p;
}

}  // namespace

void SetProgramCache(const std::filesystem::path& folder) {
    // Affects only programs built from now on, so set the folder before the first GetProgram.
    g_programFolder = folder;
}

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
    // A missing uniform is remembered as -1, which the glUniform calls silently ignore, so a
    // variant may lack uniforms that the caller sets.
    locations_.emplace(name, loc);
    return loc;
}

// Like every Set overload, this writes to the program in use, so Use must be called first.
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
    // No transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix3fv(Location(n), 1, GL_FALSE, glm::value_ptr(v));
}
void Program::Set(const char* n, const glm::mat4& v) {
    glUniformMatrix4fv(Location(n), 1, GL_FALSE, glm::value_ptr(v));
}

Program& GetProgram(const std::string& shader, const std::vector<std::string>& keywords) {
    std::string key = shader;
    // Keyword order is part of the key: the same keywords in another order build a second program.
    for (const auto& k : keywords) key += "|" + k;
    auto& slot = g.programs[key];
    if (!slot) slot = std::make_unique<Program>(Build(shader, keywords, key));
    // The reference stays valid as more programs are added, until ReleaseAll.
    return *slot;
}

void DrawFullScreenTriangle() {
    // The core profile refuses to draw without a vertex array, even one with no attributes. The
    // vertex shader has to work out the three corners by itself.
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
        // The default minifying filter wants mipmaps; with only level 0 the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return g.white;
}

void BindTexture(int unit, unsigned texture) {
    // The unit stays active afterwards, so later texture calls act on it.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void ReleaseAll() {
    // Without a context the GL names are merely forgotten, as no GL call can be made.
    if (ContextCurrent()) {
        for (auto& [key, p] : g.programs) glDeleteProgram(p->id());
        if (g.emptyVao) glDeleteVertexArrays(1, &g.emptyVao);
        if (g.white) glDeleteTextures(1, &g.white);
    }
    // Destroys the Program objects, so references from GetProgram must not be used after this.
    g = Cache{};
}

}  // namespace engine::render::gpu
