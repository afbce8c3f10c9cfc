#include "game/track/obj_break_manager.h"

#include "content/levels/level_builder.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace game::track {

using namespace engine::core;
using namespace engine::render;

namespace {
engine::core::OnReset g_reset([] { ObjBreakManager::Instance = nullptr; });

constexpr float kGravity = 9.81f;
constexpr float kSinkTime = 0.45f;  // the last part of a piece's flight: it sinks into the snow

// The puff of snow thrown off the broken surface. It is the holder's first effect: it plays as
// long as the pieces fly, so a holder is free again once its pieces are gone.
void AddPuff(GameObject& holder) {
    auto* puff = holder.AddComponent<ParticleSystem>();
    puff->playOnAwake = false;
    puff->looping = false;
    puff->duration = BreakPieces::kLifetime;
    puff->rateOverTime = 0;
    puff->bursts.push_back({0, 10, 1, 0.01f});
    puff->startLifetime = {0.5f, 0.9f};
    puff->startSpeed = {0.4f, 1.2f};
    puff->startSize = {0.35f, 0.7f};
    puff->startColor = {glm::vec4(1, 1, 1, 0.7f), glm::vec4(0.92f, 0.95f, 1, 0.5f)};
    puff->gravityModifier = -0.05f;
    puff->simulationSpace = SimulationSpace::World;
    puff->shape.type = ParticleShapeType::MeshSurface;
    puff->colorOverLifetime = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
}

// The mesh cut into chunks by a grid over its bounds, finer along its longer sides (a fence
// breaks into lengths, a barrel into staves): each chunk's triangles, every one with its own
// corners and face normal so that the pieces show hard edges.
struct Chunk {
    glm::vec3 centre{0.0f};  // in the mesh's space
    std::vector<uint32_t> triangles;
};

std::vector<Chunk> CutIntoChunks(const Mesh& mesh, int maxChunks) {
    const Bounds& b = mesh.bounds();
    const glm::vec3 size = glm::max(b.size(), glm::vec3(1e-3f));
    const float longest = std::max({size.x, size.y, size.z});
    glm::ivec3 cells;
    for (int a = 0; a < 3; ++a)
        cells[a] = std::clamp(int(std::lround(3 * size[a] / longest)), 1, 3);
    std::map<int, size_t> chunkOfCell;
    std::vector<Chunk> chunks;
    const size_t triangles = mesh.indices.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        glm::vec3 c(0.0f);
        for (int k = 0; k < 3; ++k) c += mesh.positions[mesh.indices[3 * t + k]];
        c /= 3.0f;
        const glm::vec3 f = (c - b.min) / size;
        const glm::ivec3 cell =
            glm::clamp(glm::ivec3(f * glm::vec3(cells)), glm::ivec3(0), cells - glm::ivec3(1));
        const int key = (cell.x * 3 + cell.y) * 3 + cell.z;
        auto [it, added] = chunkOfCell.try_emplace(key, chunkOfCell.size() % maxChunks);
        if (added && chunks.size() < static_cast<size_t>(maxChunks)) chunks.emplace_back();
        chunks[it->second].triangles.push_back(static_cast<uint32_t>(t));
    }
    for (Chunk& chunk : chunks) {
        for (uint32_t t : chunk.triangles)
            for (int k = 0; k < 3; ++k) chunk.centre += mesh.positions[mesh.indices[3 * t + k]];
        chunk.centre /= 3.0f * static_cast<float>(chunk.triangles.size());
    }
    return chunks;
}

// A chunk as a mesh of its own, about its centre, flat-shaded, in the object's colours.
void FillPiece(Mesh& piece, const Mesh& mesh, const Chunk& chunk) {
    piece.positions.clear();
    piece.normals.clear();
    piece.colors.clear();
    piece.uvs.clear();
    piece.indices.clear();
    const bool coloured = mesh.colors.size() == mesh.positions.size();
    const bool mapped = mesh.uvs.size() == mesh.positions.size();
    const bool shaded = mesh.normals.size() == mesh.positions.size();
    for (uint32_t t : chunk.triangles) {
        const uint32_t* v = &mesh.indices[3 * t];
        const glm::vec3 a = mesh.positions[v[0]], b = mesh.positions[v[1]],
                        c = mesh.positions[v[2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        n = glm::length(n) > 1e-9f ? glm::normalize(n) : glm::vec3(0, 1, 0);
        // Face the way the object's own normals say the face looks.
        if (shaded && glm::dot(n, mesh.normals[v[0]] + mesh.normals[v[1]] + mesh.normals[v[2]]) < 0)
            n = -n;
        for (int k = 0; k < 3; ++k) {
            piece.indices.push_back(static_cast<uint32_t>(piece.positions.size()));
            piece.positions.push_back(mesh.positions[v[k]] - chunk.centre);
            piece.normals.push_back(n);
            piece.colors.push_back(coloured ? mesh.colors[v[k]] : glm::vec4(1));
            if (mapped) piece.uvs.push_back(mesh.uvs[v[k]]);
        }
    }
    piece.Apply();
}

// Where a piece comes down: the snow under it, or the height it broke at where none is found.
float FloorUnder(const glm::vec3& at, float fallback) {
    engine::physics::RaycastHit hit;
    const int ground = 1 << content::levels::kLayerGround;
    if (engine::physics::Physics::Raycast(at + glm::vec3(0, 2, 0), {0, -1, 0}, 8, ground, hit))
        return hit.point.y;
    return fallback;
}
}  // namespace

float BreakPieces::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void BreakPieces::Awake() {
    for (int i = 0; i < kPieces; ++i) {
        GameObject* o = GameObject::Create("piece", &transform());
        pieces_[i].renderer =
            o->AddComponent<MeshRenderer>(std::make_shared<Mesh>(), std::shared_ptr<Material>());
        o->SetActive(false);
    }
    rng_ += reinterpret_cast<uintptr_t>(this);  // holders throw differently from one another
    SetEnabled(false);
}

int BreakPieces::flying() const {
    int n = 0;
    for (const Piece& p : pieces_) n += p.renderer && p.renderer->gameObject().activeSelf();
    return n;
}

void BreakPieces::Throw(const Mesh& mesh, const std::shared_ptr<Material>& material,
                        const Transform& spawnTransform) {
    for (Piece& p : pieces_) p.renderer->gameObject().SetActive(false);
    if (!mesh.arraysKept() || mesh.indices.empty() || !material) return;
    const std::vector<Chunk> chunks = CutIntoChunks(mesh, kPieces);
    const glm::vec3 origin = spawnTransform.position();
    const glm::quat turn = spawnTransform.rotation();
    const glm::vec3 middle = mesh.bounds().center();
    for (size_t i = 0; i < chunks.size(); ++i) {
        Piece& p = pieces_[i];
        const Chunk& chunk = chunks[i];
        FillPiece(*p.renderer->mesh, mesh, chunk);
        p.renderer->material = material;
        GameObject& o = p.renderer->gameObject();
        const glm::vec3 at = origin + turn * chunk.centre;
        o.transform().SetPositionAndRotation(at, turn);
        o.transform().SetLocalScale(glm::vec3(1));
        // Out from the middle of the object and up, each at its own pace and spin.
        glm::vec3 out = turn * (chunk.centre - middle);
        out.y = 0;
        if (glm::length(out) < 1e-3f) {
            const float a = 6.2831853f * Random01();
            out = {std::cos(a), 0, std::sin(a)};
        }
        p.velocity = glm::normalize(out) * (1.0f + 1.5f * Random01()) +
                     glm::vec3(0, 1.5f + 2.0f * Random01(), 0);
        p.spinAxis = glm::normalize(
            glm::vec3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f) + glm::vec3(1e-3f));
        p.spin = glm::radians(240.0f + 480.0f * Random01());
        p.age = 0;
        p.lifetime = kLifetime * (0.8f + 0.2f * Random01());
        p.rest = 0.3f * glm::length(p.renderer->mesh->bounds().size()) * 0.5f;
        p.floor = FloorUnder(at, origin.y);
        o.SetActive(true);
    }
    SetEnabled(!chunks.empty());
}

void BreakPieces::Update() {
    const float dt = Time::deltaTime;
    bool any = false;
    for (Piece& p : pieces_) {
        GameObject& o = p.renderer->gameObject();
        if (!o.activeSelf()) continue;
        p.age += dt;
        if (p.age >= p.lifetime) {
            o.SetActive(false);
            continue;
        }
        any = true;
        Transform& t = o.transform();
        glm::vec3 at = t.position();
        p.velocity.y -= kGravity * dt;
        at += p.velocity * dt;
        const float sinking = std::max(0.0f, p.age - (p.lifetime - kSinkTime)) / kSinkTime;
        const float floor = p.floor + p.rest * (1 - 2 * sinking);
        if (at.y < floor) {
            at.y = floor;
            // A dull bounce on the snow: most of the fall and the slide taken up, the spin slowed.
            if (p.velocity.y < 0) p.velocity.y *= -0.25f;
            p.velocity.x *= 0.6f;
            p.velocity.z *= 0.6f;
            p.spin *= 0.6f;
        }
        t.SetPositionAndRotation(at, glm::angleAxis(p.spin * dt, p.spinAxis) * t.rotation());
        if (sinking > 0) t.SetLocalScale(glm::vec3(1 - 0.5f * sinking));
    }
    if (!any) SetEnabled(false);
}

ObjBreakManager* ObjBreakManager::Build() {
    GameObject* pool = GameObject::Create("ObjBreakManager");
    for (int i = 0; i < kHolders; ++i) {
        GameObject* holder = GameObject::Create("BreakHolder", &pool->transform());
        AddPuff(*holder);
        holder->AddComponent<BreakPieces>();
    }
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
                                  const std::shared_ptr<Material>& material,
                                  const Transform& spawnTransform) {
    for (size_t i = 0; i < collectionTransform.size(); ++i) {
        auto& effects = particles[i];
        if (effects.empty() || effects[0]->isPlaying()) continue;
        collectionTransform[i]->SetPositionAndRotation(spawnTransform.position(),
                                                       spawnTransform.rotation());
        effects[0]->Stop(true, StopBehavior::StopEmittingAndClear);
        for (ParticleSystem* p : effects) p->shape.mesh = mesh;
        effects[0]->Play(true);
        if (auto* pieces = collectionTransform[i]->gameObject().GetComponent<BreakPieces>();
            pieces && mesh)
            pieces->Throw(*mesh, material, spawnTransform);
        return;
    }
    // A run that keeps all nine busy would say so at every break; once per level is enough.
    if (!warnedBusy_) log::Warn("NO PARTICLES!!!!");
    warnedBusy_ = true;
}

}  // namespace game::track
