/*
 * Draws a flare as additive discs strung along the line from the light source through the centre
 * of the view. Awake builds one hidden child per element, and Place then moves, scales and tints
 * them for the current camera or hides them all. elements, discs_ and materials_ run in parallel
 * by index, so the elements must be set before Awake and not shortened afterwards.
 */
#include "engine/render/lens_flare.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
constexpr float kDepth = 2.0f;  // metres in front of the camera, beyond any near clip we use

// A quad one unit wide, so the local scale is directly the disc's size in metres.
std::shared_ptr<Mesh> Disc() {
    MeshBuilder b;
    b.AddQuad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, glm::vec4(1));
    return b.Build();
}
}  // namespace

void LensFlare::Awake() {
    const std::shared_ptr<Mesh> disc = Disc();
    for (size_t i = 0; i < elements.size(); ++i) {
        core::GameObject* d = core::GameObject::Create("flare", &transform());
        d->SetLayer(gameObject().layer());
        auto material = std::make_shared<Material>(ShaderKind::Unlit, elements[i].color);
        material->blend = BlendMode::Additive;
        material->cullBackFaces = false;
        material->EnableKeyword("SOFT_DISC");
        material->EnableKeyword("NO_FOG");
        // A plain pointer for tinting in Place; ownership goes to the renderer on the next line.
        materials_.push_back(material.get());
        d->AddComponent<MeshRenderer>(disc, std::move(material));
        discs_.push_back(d);
    }
    Hide();
}

void LensFlare::SetCamera(Camera* camera) {
    camera_ = camera;
}

void LensFlare::OnEnable() {
    RenderSystem::Get().Register(this);
}

void LensFlare::OnDisable() {
    RenderSystem::Get().Unregister(this);
    Hide();
}

void LensFlare::Hide() {
    strength_ = 0;
    for (core::GameObject* d : discs_) d->SetActive(false);
}

void LensFlare::Place() {
    const auto& live = RenderSystem::Get().cameras();
    // A camera missing from the render system's list hides the flare before camera_ is
    // dereferenced.
    if (!camera_ || std::find(live.begin(), live.end(), camera_) == live.end()) return Hide();
    const core::Transform& cam = camera_->transform();
    const glm::vec3 toSource = transform().position() - cam.position();
    const glm::vec3 local = glm::inverse(cam.rotation()) * toSource;
    // In camera space +z points forward: this drops sources behind the camera and keeps the
    // division by z below away from zero.
    if (local.z <= 0.01f || (occluded && occluded(cam.position(), transform().position())))
        return Hide();
    // The source on the view plane at unit depth, and in shares of the half view (1 = edge).
    const float halfHeight = std::tan(glm::radians(camera_->fieldOfView) * 0.5f);
    const glm::vec2 onPlane = glm::vec2(local) / local.z;
    const glm::vec2 share = onPlane / glm::vec2(halfHeight * camera_->aspect(), halfHeight);
    const float edge = std::max(std::abs(share.x), std::abs(share.y));
    // Full brightness up to a share of 0.2, then a linear fade: 0.2 of it at the edge of the view
    // and none from 1.2 outwards.
    strength_ = brightness * std::clamp(1.2f - edge, 0.0f, 1.0f);
    if (strength_ <= 0) return Hide();
    for (size_t i = 0; i < discs_.size(); ++i) {
        const Element& e = elements[i];
        // An along of 0 lies on the source, 1 at the centre of the view, and 2 mirrored on the far
        // side.
        const glm::vec3 at(onPlane * (1 - e.along) * kDepth, kDepth);
        core::Transform& t = discs_[i]->transform();
        t.SetPositionAndRotation(cam.position() + cam.rotation() * at, cam.rotation());
        // Size is a share of the view height at kDepth. With a 60 degree field of view that height
        // is about 2.31 m, so 0.1 gives a disc of 0.23 m.
        t.SetLocalScale(glm::vec3(e.size * 2 * halfHeight * kDepth));
        materials_[i]->color = glm::vec4(glm::vec3(e.color), e.color.a * strength_);
        discs_[i]->SetActive(true);
    }
}

}  // namespace engine::render
