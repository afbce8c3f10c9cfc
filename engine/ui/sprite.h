#pragma once
// Pictures for the UI. A Sprite is a region of a texture (the renderer's, rows bottom up; see
// render/texture.h) with optional nine-slice borders; a SpriteSet is the indexed list behind a
// text's <sprite=N> icons. Sprites and sets are found by name; the built-in ones ("white",
// "rounded", "circle") are drawn from shapes at first use.
#include "engine/render/texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

using render::Texture;

// A texture of that size, transparent black, drawn smooth.
std::shared_ptr<Texture> BlankTexture(int width, int height);

struct Sprite {
    std::shared_ptr<Texture> texture;
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};
    glm::vec2 size{0.0f};    // pixels of the source region
    glm::vec4 border{0.0f};  // nine-slice borders in source pixels: left, bottom, right, top
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture);
};
using SpritePtr = std::shared_ptr<const Sprite>;

using SpriteSet = std::vector<SpritePtr>;

class Sprites {
  public:
    static void Register(const std::string& name, SpritePtr sprite);
    static SpritePtr Find(const std::string& name);  // null when unknown
    static void RegisterSet(const std::string& name, std::shared_ptr<const SpriteSet> set);
    static std::shared_ptr<const SpriteSet> FindSet(const std::string& name);

    static SpritePtr White();    // a plain white pixel: solid colours
    static SpritePtr Rounded();  // a white rounded square, sliced: rounded panels and buttons
    static SpritePtr Circle();   // a white disc
};

// A white shape with soft edges: alpha is the coverage of a rounded box of radius r (in
// pixels) filling the texture. r = size/2 gives a disc.
std::shared_ptr<Texture> MakeRoundedBox(int size, float radius);

}  // namespace engine::ui
