#include "game/track/obj_break_manager.h"

#include "engine/core/core.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"

namespace game::track {

using namespace engine::core;
using namespace engine::render;

namespace {
engine::core::OnReset g_reset([] { ObjBreakManager::Instance = nullptr; });

// The pieces: a burst of chunks thrown off the broken surface, falling under gravity, and a
// puff of snow dust with them.
void AddPieces(Transform* holder) {
    auto* chunks = holder->gameObject().AddComponent<ParticleSystem>();
    chunks->playOnAwake = false;
    chunks->looping = false;
    chunks->duration = 1.6f;
    chunks->rateOverTime = 0;
    chunks->bursts.push_back({0, 36, 1, 0.01f});
    chunks->startLifetime = {1.0f, 1.6f};
    chunks->startSpeed = {2.5f, 6.0f};
    chunks->startSize = {0.12f, 0.32f};
    chunks->gravityModifier = 1.0f;
    chunks->simulationSpace = SimulationSpace::World;
    chunks->shape.type = ParticleShapeType::MeshSurface;
    chunks->sizeOverLifetime = {{0.0f, 1.0f}, {0.8f, 0.9f}, {1.0f, 0.0f}};

    GameObject* dust = GameObject::Create("dust", holder);
    auto* puff = dust->AddComponent<ParticleSystem>();
    puff->playOnAwake = false;
    puff->looping = false;
    puff->duration = 1.0f;
    puff->rateOverTime = 0;
    puff->bursts.push_back({0, 14, 1, 0.01f});
    puff->startLifetime = {0.6f, 1.0f};
    puff->startSpeed = {0.5f, 1.5f};
    puff->startSize = {0.4f, 0.8f};
    puff->startColor = {glm::vec4(1, 1, 1, 0.8f), glm::vec4(0.9f, 0.94f, 1, 0.6f)};
    puff->gravityModifier = -0.05f;
    puff->simulationSpace = SimulationSpace::World;
    puff->shape.type = ParticleShapeType::MeshSurface;
    puff->colorOverLifetime = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
}

// The pieces take the broken object's own colour.
glm::vec4 MeanColour(const Mesh& mesh) {
    if (mesh.colors.empty()) return glm::vec4(0.85f, 0.85f, 0.85f, 1);
    glm::vec4 sum(0);
    for (const glm::vec4& c : mesh.colors) sum += c;
    return sum / static_cast<float>(mesh.colors.size());
}
}  // namespace

ObjBreakManager* ObjBreakManager::Build() {
    GameObject* pool = GameObject::Create("ObjBreakManager");
    for (int i = 0; i < kHolders; ++i)
        AddPieces(&GameObject::Create("BreakHolder", &pool->transform())->transform());
    return pool->AddComponent<ObjBreakManager>();
}

void ObjBreakManager::Awake() {
    Instance = this;
    warnedBusy_ = false;
    collectionTransform.clear();
    for (int i = 0; i < transform().childCount(); ++i)
        if (static_cast<int>(collectionTransform.size()) < kHolders)
            collectionTransform.push_back(transform().GetChild(i));
    for (size_t i = 0; i < collectionTransform.size(); ++i)
        particles[i] =
            collectionTransform[i]->gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ObjBreakManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ObjBreakManager::BreakObject(const std::shared_ptr<Mesh>& mesh,
                                  const Transform& spawnTransform) {
    for (size_t i = 0; i < collectionTransform.size(); ++i) {
        auto& effects = particles[i];
        if (effects.empty() || effects[0]->isPlaying()) continue;
        collectionTransform[i]->SetPositionAndRotation(spawnTransform.position(),
                                                       spawnTransform.rotation());
        effects[0]->Stop(true, StopBehavior::StopEmittingAndClear);
        for (ParticleSystem* p : effects) p->shape.mesh = mesh;
        if (mesh) {
            const glm::vec4 c = MeanColour(*mesh);
            effects[0]->startColor = {c, glm::vec4(glm::vec3(c) * 0.8f, 1)};
        }
        effects[0]->Play(true);
        return;
    }
    // A run that keeps all nine busy would say so at every break; once per level is enough.
    if (!warnedBusy_) log::Warn("NO PARTICLES!!!!");
    warnedBusy_ = true;
}

}  // namespace game::track
