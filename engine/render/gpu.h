#pragma once
// The renderer's thin layer over GL (internal to engine/render): shader programs compiled per
// variant (shader name + keywords, each a #define) and cached until Reset (and on disk between
// runs, given a folder), uniform setters by name, the full-screen triangle and a white texture.
// GL names are plain unsigned here; the GL headers stay in the .cpp files.
#include <glm/glm.hpp>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::render::gpu {

// Where linked programs are kept between runs (the driver's binaries, one file a variant);
// empty, the default, keeps none and compiles every program from its text.
void SetProgramCache(const std::filesystem::path& folder);

// Whether a GL context is current (GPU objects are freed only then).
bool ContextCurrent();

class Program {
  public:
    explicit Program(unsigned id) : id_(id) {}
    void Use() const;
    int Location(const char* name);
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const glm::vec2& v);
    void Set(const char* name, const glm::vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat3& v);
    void Set(const char* name, const glm::mat4& v);
    unsigned id() const { return id_; }
    // Lets a pass set per-camera uniforms once per program and camera.
    int cameraStamp = -1;

  private:
    unsigned id_;
    std::unordered_map<std::string, int> locations_;
};

// Shaders: "lit", "unlit", "particles", "ui", "sky", "bright", "blur", "composite".
Program& GetProgram(const std::string& shader, const std::vector<std::string>& keywords = {});
void DrawFullScreenTriangle();
unsigned WhiteTexture();
void BindTexture(int unit, unsigned texture);
void ReleaseAll();  // drop every cached GL object

}  // namespace engine::render::gpu
