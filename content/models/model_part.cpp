#include "content/models/model_part.h"

#include <glm/gtc/matrix_transform.hpp>

namespace content::models {

using engine::core::GameObject;
using engine::core::Transform;

GameObject* AddPart(const std::string& name, Transform* parent, MeshData mesh, glm::vec3 position,
                    glm::vec3 eulerDegrees) {
    GameObject* part = AddPoint(name, parent, position, eulerDegrees);
    part->AddComponent<ModelMesh>(std::move(mesh));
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
    GameObject* hint = AddPoint("collider", parent, box.centre());
    hint->transform().SetLocalScale(box.size());
    return hint;
}

GameObject* AddPieces(const std::string& name, Transform* parent,
                      const std::vector<MeshData>& pieces) {
    GameObject* root = GameObject::Create(name, parent);
    int index = 0;
    for (const MeshData& piece : pieces) {
        if (piece.empty()) continue;
        const glm::vec3 centre = MeshBounds(piece).centre();
        MeshData local;
        local.Append(piece, glm::translate(glm::mat4(1.0f), -centre));
        AddPart(name + "_" + std::to_string(index++), &root->transform(), std::move(local), centre);
    }
    return root;
}

}  // namespace content::models
