/*
 * Draws models into textures for the menus and keeps the results in a map keyed by kind, id and
 * colour. Picture answers from the map or, on a miss, builds the model, turns it to face -Z, has
 * DrawPicture render it and destroys it. DrawPicture measures a model where it stands, so position
 * and rotation must be set before the call. The map is emptied at an engine reset, after which a
 * picture asked for again is drawn anew.
 */
#include "content/models/pictures.h"

#include "content/models/animals.h"
#include "content/models/details.h"
#include "content/models/sledges.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"

#include <cmath>
#include <map>
#include <tuple>

namespace content::models {

namespace {

using engine::core::GameObject;
using Key = std::tuple<PictureKind, int, int>;

std::map<Key, std::shared_ptr<engine::render::RenderTexture>>& Cache() {
    static std::map<Key, std::shared_ptr<engine::render::RenderTexture>> cache;
    return cache;
}
// GL names die with the context at a reset, so the pictures go with them.
const engine::core::OnReset kClearCache([] { Cache().clear(); });

GameObject* BuildSubject(PictureKind kind, int id, int colour) {
    switch (kind) {
        case PictureKind::sledge:
            return BuildSledge(id, colour, nullptr);
        case PictureKind::animal:
            return BuildAnimal(id, colour, nullptr);
        case PictureKind::detail:
            return BuildDetail(id, 0.3f, nullptr);  // pairs close up
    }
    return nullptr;
}

engine::render::Bounds DrawnBounds(GameObject& subject) {
    engine::render::Bounds all;
    for (auto* renderer : subject.GetComponentsInChildren<engine::render::MeshRenderer>()) {
        // World bounds, so turned and offset parts count where they stand.
        const engine::render::Bounds b = renderer->worldBounds();
        all.Encapsulate(b.min);
        all.Encapsulate(b.max);
    }
    return all;
}

}  // namespace

std::shared_ptr<engine::render::RenderTexture> DrawPicture(GameObject& subject, int size) {
    auto target = std::make_shared<engine::render::RenderTexture>(size, size);
    subject.VisitDepthFirst(true, [](const GameObject& o) {
        // The visitor hands out const objects, yet each part needs the layer: the camera's mask
        // below drops what lies on another one.
        const_cast<GameObject&>(o).SetLayer(kPictureLayer);
        return true;
    });
    const engine::render::Bounds bounds = DrawnBounds(subject);
    GameObject* eye = GameObject::Create("picture_camera");
    auto* camera = eye->AddComponent<engine::render::Camera>();
    camera->fieldOfView = 30.0f;
    camera->cullingMask = 1u << kPictureLayer;
    camera->clearFlags = engine::render::ClearFlags::SolidColor;
    camera->backgroundColor = glm::vec4(0.0f);
    camera->targetTexture = target;
    camera->allowMSAA = true;
    eye->SetActive(false);  // draws only when asked
    // The subject faces -Z, towards the sun, and is seen from the front left and a little
    // above, far enough to fit it whole.
    const float radius = glm::length(bounds.size()) * 0.5f;
    // Half the box's diagonal is the radius of a sphere round the model, and dividing by the sine
    // of half the view angle makes the view cone just touch it. For radius 1 at 30 degrees that is
    // 1 / 0.259, about 3.86.
    const float distance = radius / std::sin(glm::radians(camera->fieldOfView * 0.5f));
    const glm::vec3 view = glm::normalize(glm::vec3(0.7f, 0.55f, -1.0f));
    eye->transform().SetPosition(bounds.center() + view * distance);
    eye->transform().LookAt(bounds.center());
    // Near and far leave one extra radius on both sides of the sphere: 1.86 and 5.86 for radius 1.
    camera->nearClipPlane = std::max(0.01f, distance - radius * 2.0f);
    camera->farClipPlane = distance + radius * 2.0f;
    camera->Render();
    GameObject::DestroyImmediate(eye);
    return target;
}

std::shared_ptr<engine::render::RenderTexture> Picture(PictureKind kind, int id, int colour) {
    // References into a std::map survive later insertions, so the slot can still be filled after
    // the drawing.
    auto& slot = Cache()[{kind, id, colour}];
    if (slot) return slot;
    GameObject* subject = BuildSubject(kind, id, colour);
    // Far below the world, so nothing of the scene stands in the way.
    subject->transform().SetPositionAndRotation({0, -1000, 0},
                                                engine::core::EulerToQuat({0, 180, 0}));
    slot = DrawPicture(*subject, kPictureSize);
    GameObject::DestroyImmediate(subject);
    return slot;
}

}  // namespace content::models
