/*
 * Turns finished mesh data into scene objects. AddPoint creates and places a named object, AddPart
 * adds a renderer to it, and the collider helpers and AddPieces build on these two. All parts draw
 * with one shared material, so colour comes from the vertices alone.
 */
#include "content/models/model_part.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace content::models {

using engine::core::GameObject;
using engine::core::Transform;

std::shared_ptr<engine::render::Mesh> ToMesh(const MeshData& data) {
    auto mesh = std::make_shared<engine::render::Mesh>();
    mesh->positions = data.positions;
    mesh->normals = data.normals;
    mesh->colors.reserve(data.colours.size());
    for (const Colour& c : data.colours) mesh->colors.emplace_back(c, 1.0f);
    // No texture coordinates are needed for vertex colours, but the array is kept as long as the
    // positions.
    mesh->uvs.assign(data.positions.size(), glm::vec2(0.0f));
    mesh->indices = data.indices;
    mesh->Apply();
    return mesh;
}

// Created on the first call; a change made to it shows on every model part.
const std::shared_ptr<engine::render::Material>& ModelMaterial() {
    static const auto material = std::make_shared<engine::render::Material>();
    return material;
}

GameObject* AddPart(const std::string& name, Transform* parent, const MeshData& mesh,
                    glm::vec3 position, glm::vec3 eulerDegrees) {
    GameObject* part = AddPoint(name, parent, position, eulerDegrees);
    part->AddComponent<engine::render::MeshRenderer>(ToMesh(mesh), ModelMaterial());
    return part;
}

GameObject* AddPoint(const std::string& name, Transform* parent, glm::vec3 position,
                     glm::vec3 eulerDegrees) {
    GameObject* point = GameObject::Create(name, parent);
    point->transform().SetLocalPosition(position);
    point->transform().SetLocalEulerAngles(eulerDegrees);
    return point;
}

GameObject* AddColliderHint(Transform* parent, const Bounds& box) {
    GameObject* hint = AddPoint("collider", parent, box.center());
    hint->transform().SetLocalScale(box.size());
    return hint;
}

GameObject* AddBoxCollider(Transform* parent, const Bounds& box) {
    GameObject* hint = AddColliderHint(parent, box);
    hint->AddComponent<engine::physics::BoxCollider>();
    return hint;
}

GameObject* AddPieces(const std::string& name, Transform* parent,
                      const std::vector<MeshData>& pieces) {
    GameObject* root = GameObject::Create(name, parent);
    int index = 0;
    for (const MeshData& piece : pieces) {
        // Skipped before index moves on, so the names stay consecutive: with an empty second
        // piece, the third becomes "_1".
        if (piece.empty()) continue;
        const glm::vec3 centre = MeshBounds(piece).center();
        MeshData local;
        // Moving the vertices by -centre and the part by +centre cancels out, so the piece looks
        // unmoved while its origin is now its middle. That also lets the box collider below be
        // given a size alone.
        local.Append(piece, glm::translate(glm::mat4(1.0f), -centre));
        GameObject* part =
            AddPart(name + "_" + std::to_string(index++), &root->transform(), local, centre);
        part->AddComponent<engine::physics::BoxCollider>()->SetSize(MeshBounds(local).size());
        part->AddComponent<engine::physics::Rigidbody>();
    }
    return root;
}

}  // namespace content::models
