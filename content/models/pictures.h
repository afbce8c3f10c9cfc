#pragma once
// Menu pictures rendered from the models: a sledge or animal in one of its colours, or an
// equipment detail, drawn in a three-quarter front view on a clear background into a square
// render texture. Each picture is drawn once and kept until the engine resets; the model is
// built on kPictureLayer for the moment of drawing and destroyed again. Needs a GL context;
// without one the texture stays clear.
#include <memory>

namespace engine::core {
class GameObject;
}
namespace engine::render {
class RenderTexture;
}

namespace content::models {

enum class PictureKind { sledge, animal, detail };
constexpr int kPictureLayer = 30;
constexpr int kPictureSize = 256;

// The texture (for UI images) and, through ReadPixels, the image (for files).
std::shared_ptr<engine::render::RenderTexture> Picture(PictureKind kind, int id, int colour = 0);

// The same view of any model built by the caller (facing -Z, nothing else near it), into a new
// size x size texture; the model is left on kPictureLayer.
std::shared_ptr<engine::render::RenderTexture> DrawPicture(engine::core::GameObject& subject,
                                                           int size);

}  // namespace content::models
