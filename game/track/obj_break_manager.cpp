#include "game/track/obj_break_manager.h"

#include "content/levels/level_builder.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// The mesh broken into solid pieces along the parts it is built of (the triangles that share
// corners): a block (a post, a rail, a barrel's body) is a piece that the largest pieces are
// halved from along their longest side until there are enough, so a fence breaks into lengths of
// plank and a box into blocks; any other part (a cone of a tree, a rock) flies off whole.
struct Chunk {
    glm::vec3 lo{0.0f}, hi{0.0f};     // a block: its corners, in the mesh's space
    glm::vec4 colour{1.0f};           // a block's colour
    bool isBlock = false;             // drawn as its box; else as its triangles
    std::vector<uint32_t> triangles;  // of the mesh
    glm::vec3 centre() const { return (lo + hi) * 0.5f; }
};

std::vector<Chunk> BreakIntoChunks(const Mesh& mesh, int maxChunks) {
    // The parts: triangles joined through corners at the same place.
    const size_t triangles = mesh.indices.size() / 3;
    std::vector<uint32_t> part(triangles);
    for (size_t t = 0; t < triangles; ++t) part[t] = static_cast<uint32_t>(t);
    auto root = [&](uint32_t t) {
        while (part[t] != t) t = part[t] = part[part[t]];
        return t;
    };
    std::map<std::array<int64_t, 3>, uint32_t> cornerAt;
    for (size_t t = 0; t < triangles; ++t)
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 p = mesh.positions[mesh.indices[3 * t + k]] * 1e4f;
            const std::array<int64_t, 3> key = {std::llround(p.x), std::llround(p.y),
                                                std::llround(p.z)};
            auto [it, added] = cornerAt.try_emplace(key, static_cast<uint32_t>(t));
            if (!added) part[root(static_cast<uint32_t>(t))] = root(it->second);
        }
    std::map<uint32_t, std::vector<uint32_t>> parts;
    for (size_t t = 0; t < triangles; ++t)
        parts[root(static_cast<uint32_t>(t))].push_back(static_cast<uint32_t>(t));

    std::vector<Chunk> chunks;
    for (auto& [first, tris] : parts) {
        Chunk c;
        c.lo = glm::vec3(std::numeric_limits<float>::max());
        c.hi = glm::vec3(std::numeric_limits<float>::lowest());
        std::map<std::array<int64_t, 3>, bool> corners;
        bool onBox = true;
        for (uint32_t t : tris)
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 p = mesh.positions[mesh.indices[3 * t + k]];
                c.lo = glm::min(c.lo, p);
                c.hi = glm::max(c.hi, p);
                corners[{std::llround(p.x * 1e4f), std::llround(p.y * 1e4f),
                         std::llround(p.z * 1e4f)}] = true;
            }
        for (const auto& [q, _] : corners)
            for (int a = 0; a < 3; ++a)
                onBox = onBox && (q[a] == std::llround(c.lo[a] * 1e4f) ||
                                  q[a] == std::llround(c.hi[a] * 1e4f));
        c.isBlock = onBox && corners.size() == 8;
        const uint32_t v = mesh.indices[3 * tris.front()];
        if (mesh.colors.size() == mesh.positions.size()) c.colour = mesh.colors[v];
        c.triangles = std::move(tris);
        chunks.push_back(std::move(c));
    }
    // More parts than pieces: the last ones fly together, none is left out.
    while (static_cast<int>(chunks.size()) > maxChunks) {
        Chunk extra = std::move(chunks.back());
        chunks.pop_back();
        Chunk& into = chunks.back();
        into.isBlock = false;
        into.triangles.insert(into.triangles.end(), extra.triangles.begin(), extra.triangles.end());
        into.lo = glm::min(into.lo, extra.lo);
        into.hi = glm::max(into.hi, extra.hi);
    }
    // Halve the largest block along its longest side until there are enough pieces.
    while (static_cast<int>(chunks.size()) < maxChunks) {
        int largest = -1;
        float longest = 0;
        for (size_t i = 0; i < chunks.size(); ++i) {
            if (!chunks[i].isBlock) continue;
            const glm::vec3 size = chunks[i].hi - chunks[i].lo;
            const float side = std::max({size.x, size.y, size.z});
            if (side > longest) longest = side, largest = static_cast<int>(i);
        }
        if (largest < 0 || longest < 0.2f) break;  // splinters would read as dust
        Chunk& c = chunks[largest];
        const glm::vec3 size = c.hi - c.lo;
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
        Chunk other = c;
        c.hi[axis] = other.lo[axis] = (c.lo[axis] + c.hi[axis]) * 0.5f;
        chunks.push_back(other);
    }
    return chunks;
}

// A piece as a mesh of its own about its centre, flat-shaded, in the object's colours.
std::shared_ptr<Mesh> PieceMesh(const Mesh& mesh, const Chunk& chunk) {
    MeshBuilder b;
    const glm::vec3 centre = chunk.centre();
    if (chunk.isBlock) {
        b.AddBox(glm::vec3(0), chunk.hi - chunk.lo, chunk.colour);
    } else {
        const bool coloured = mesh.colors.size() == mesh.positions.size();
        for (uint32_t t : chunk.triangles) {
            const uint32_t* v = &mesh.indices[3 * t];
            b.AddTriangle(mesh.positions[v[0]] - centre, mesh.positions[v[1]] - centre,
                          mesh.positions[v[2]] - centre,
                          coloured ? mesh.colors[v[0]] : glm::vec4(1));
        }
    }
    return b.Build();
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
    const std::vector<Chunk> chunks = BreakIntoChunks(mesh, kPieces);
    const glm::vec3 origin = spawnTransform.position();
    const glm::quat turn = spawnTransform.rotation();
    const glm::vec3 middle = mesh.bounds().center();
    for (size_t i = 0; i < chunks.size(); ++i) {
        Piece& p = pieces_[i];
        const Chunk& chunk = chunks[i];
        p.renderer->mesh = PieceMesh(mesh, chunk);
        p.renderer->material = material;
        GameObject& o = p.renderer->gameObject();
        const glm::vec3 at = origin + turn * chunk.centre();
        o.transform().SetPositionAndRotation(at, turn);
        o.transform().SetLocalScale(glm::vec3(1));
        // Out from the middle of the object and up, each at its own pace and spin.
        glm::vec3 out = turn * (chunk.centre() - middle);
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
