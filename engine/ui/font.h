#pragma once
// Font: a TrueType face (FreeType) whose glyphs are rasterised on demand, per pixel size, into
// one shared atlas texture. When the atlas is full it is cleared and `generation` changes, so
// texts that cached atlas coordinates lay themselves out again. Fonts are registered by name
// (the game chooses the files) and opened at first use.
#include "engine/ui/sprite.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <unordered_map>

namespace engine::ui {

struct GlyphInfo {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec2 size{0.0f};     // bitmap pixels
    glm::vec2 bearing{0.0f};  // from the pen on the baseline to the bitmap's top left, y up
    float advance = 0;
};

class Font {
  public:
    ~Font();
    // Null (and a log line naming the file) when the file is missing or not a font.
    static std::shared_ptr<Font> Open(const std::string& path);

    const GlyphInfo& Glyph(char32_t codepoint, int pixelSize);
    float Ascender(int pixelSize) const;
    float Descender(int pixelSize) const;  // negative: below the baseline
    float LineHeight(int pixelSize) const;
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    uint32_t generation() const { return generation_; }

  private:
    Font() = default;
    bool Place(int w, int h, int& x, int& y);
    bool GrowAtlas();  // false at the largest size
    void ClearAtlas();

    struct Face;
    std::unique_ptr<Face> face_;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint32_t generation_ = 0;
};

class Fonts {
  public:
    static void Register(const std::string& name, const std::string& path);
    // The font of that name; an unknown name logs once and falls back to the first registered
    // font. Null when none opens.
    static std::shared_ptr<Font> Find(const std::string& name);
};

}  // namespace engine::ui
