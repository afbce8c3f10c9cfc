#include "engine/ui/font.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <set>
#include <vector>

namespace engine::ui {
namespace {

// An atlas starts small and doubles as letters fill it: a ride's few sizes of digits and
// words need a fraction of the largest, which is kept twice (here and in the driver).
constexpr int kAtlasStart = 256;
constexpr int kAtlasMax = 1024;

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) core::log::Error("FreeType could not start");
        return l;
    }();
    return lib;
}

struct FontRegistry {
    std::vector<std::pair<std::string, std::string>> paths;  // name, file; in order
    std::map<std::string, std::shared_ptr<Font>> open;
    std::set<std::string> warned;
};

FontRegistry& fonts() {
    static FontRegistry r;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        core::Engine::OnReset([] { r = {}; });
    }
    return r;
}

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    int size = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
    void SetSize(int px) {
        if (px != size) FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        size = px;
    }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Open(const std::string& path) {
    auto face = std::make_unique<Face>();
    if (!Library() || FT_New_Face(Library(), path.c_str(), 0, &face->face) != 0) {
        core::log::Error("Font '{}' could not be opened", path);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->face_ = std::move(face);
    font->atlas_ = Texture::Alpha(kAtlasStart, kAtlasStart);
    font->ClearAtlas();
    return font;
}

void Font::ClearAtlas() {
    std::vector<uint8_t>& alpha = atlas_->pixels();
    std::fill(alpha.begin(), alpha.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    atlas_->Changed();
    ++generation_;
}

// The letters keep their places: the picture becomes the bottom left of one twice as wide or
// twice as tall, in turn; a wider one lets the shelf being filled run on. The texts lay out
// again for the new coordinates. The texture stays the same object, so what was queued to
// draw still has it.
bool Font::GrowAtlas() {
    const int w = atlas_->width(), h = atlas_->height();
    if (w >= kAtlasMax && h >= kAtlasMax) return false;
    const glm::vec2 scale = w <= h ? glm::vec2(0.5f, 1.0f) : glm::vec2(1.0f, 0.5f);
    atlas_->Enlarge(static_cast<int>(w / scale.x), static_cast<int>(h / scale.y));
    for (auto& [key, info] : glyphs_) {
        info.uvMin *= scale;
        info.uvMax *= scale;
    }
    ++generation_;
    return true;
}

bool Font::Place(int w, int h, int& x, int& y) {
    constexpr int kPad = 1;
    const int width = atlas_->width(), height = atlas_->height();
    if (shelfX_ + w + kPad > width) {
        shelfY_ += shelfHeight_ + kPad;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPad > height || w + kPad > width) return false;
    x = shelfX_ + kPad;
    y = shelfY_ + kPad;
    shelfX_ += w + kPad;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphInfo& Font::Glyph(char32_t cp, int px) {
    const uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    face_->SetSize(px);
    GlyphInfo info;
    if (FT_Load_Char(face_->face, cp, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot g = face_->face->glyph;
        const int w = static_cast<int>(g->bitmap.width), h = static_cast<int>(g->bitmap.rows);
        info.advance = static_cast<float>(g->advance.x) / 64.0f;
        info.bearing = {static_cast<float>(g->bitmap_left), static_cast<float>(g->bitmap_top)};
        info.size = {w, h};
        int x = 0, y = 0;
        bool placed = w <= 0 || h <= 0 || Place(w, h, x, y);
        while (!placed && GrowAtlas()) placed = Place(w, h, x, y);
        if (!placed) {
            // Full at the largest size: start over. Texts see the new generation and ask again.
            ClearAtlas();
            face_->SetSize(px);
            FT_Load_Char(face_->face, cp, FT_LOAD_RENDER);
            if (!Place(w, h, x, y)) return glyphs_[key] = info;
        }
        for (int row = 0; row < h; ++row)  // bitmap rows run top down, the atlas bottom up
            for (int col = 0; col < w; ++col)
                *atlas_->At(x + col, y + h - 1 - row) =
                    g->bitmap.buffer[row * g->bitmap.pitch + col];
        const glm::vec2 size(atlas_->width(), atlas_->height());
        info.uvMin = glm::vec2(x, y) / size;
        info.uvMax = glm::vec2(x + w, y + h) / size;
        atlas_->Changed(x, y, w, h);  // a new glyph sends only its own rectangle
    }
    return glyphs_[key] = info;
}

float Font::Ascender(int px) const {
    face_->SetSize(px);
    return static_cast<float>(face_->face->size->metrics.ascender) / 64.0f;
}

float Font::Descender(int px) const {
    face_->SetSize(px);
    return static_cast<float>(face_->face->size->metrics.descender) / 64.0f;
}

float Font::LineHeight(int px) const {
    face_->SetSize(px);
    return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

void Fonts::Register(const std::string& name, const std::string& path) {
    auto& r = fonts();
    r.open.erase(name);
    std::erase_if(r.paths, [&](const auto& p) { return p.first == name; });
    r.paths.emplace_back(name, path);
}

std::shared_ptr<Font> Fonts::Find(const std::string& name) {
    auto& r = fonts();
    if (auto it = r.open.find(name); it != r.open.end()) return it->second;
    auto known = std::find_if(r.paths.begin(), r.paths.end(),
                              [&](const auto& p) { return p.first == name; });
    if (known == r.paths.end()) {
        if (r.paths.empty()) return nullptr;
        if (r.warned.insert(name).second)
            core::log::Warn("Font '{}' is not registered; using '{}'", name, r.paths[0].first);
        return Find(r.paths[0].first);
    }
    return r.open[name] = Font::Open(known->second);
}

}  // namespace engine::ui
