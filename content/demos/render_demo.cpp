/*
 * Registers the "render-demo" scene and, when its build function runs, makes the slope, the
 * scenery, the sledge and the camera rig in code. Two formulas tie the parts together: TrackX
 * gives the track's centre for a z, and RenderDemoGroundHeight gives the snow's height at a point.
 * The slope mesh, pines, lanterns, sledge and blob shadow take their places from these rather than
 * from colliders, so a change to either formula moves them together. Scenery is varied by a hash
 * instead of a random generator. The sledge is made before its spray, look point and camera, which
 * hang from it or follow it.
 */
#include "content/demos/render_demo.h"

#include "engine/core/core.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/camera_noise.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/virtual_camera.h"

#include <cmath>
#include <memory>

namespace content::demos {

namespace {

using namespace engine::render;
using engine::core::GameObject;
using engine::core::Transform;

// Units are those of the scene, with downhill along +Z. The slope's 700 units are cut into 14
// chunks of 50.
constexpr float kSlopeLength = 700.0f;
constexpr float kHalfWidth = 44.0f;
constexpr float kChunk = 50.0f;
constexpr float kCell = 4.0f;
constexpr float kSledgeSpeed = 11.0f;
constexpr int kTreeLayer = 11;

// A small deterministic hash for placing scenery: the same slope every run.
float Hash(int a, int b) {
    // Negative arguments such as side = -1 wrap to large unsigned values, which is well defined.
    // The low 24 bits divided by 16777215 give a result from 0 to 1, both ends included.
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0f;
}

// Where the track's centre runs: a lazy snake downhill.
float TrackX(float z) {
    // The centre stays within 12 units of x = 0. Its sideways slope is at most 9 * 0.012 + 3 *
    // 0.031, about 0.2, so the track never turns more than about 11 degrees from +Z.
    return std::sin(z * 0.012f) * 9.0f + std::sin(z * 0.031f) * 3.0f;
}

// Steeper facets turn bluer, with a little hashed variation. On a plain 0.22 slope the caller's
// steepness is about 0.023 * 4, which adds about 0.047 to k. The mix does not clamp k.
glm::vec4 SnowColor(int i, int j, float steepness) {
    const float k = Hash(i, j) * 0.06f + steepness * 0.5f;
    return glm::mix(glm::vec4(0.96f, 0.97f, 1.0f, 1), glm::vec4(0.72f, 0.8f, 0.95f, 1), k);
}

// Vertices are in world coordinates, so the chunk's object must stay at the origin. Corners come
// from integer grid indices, so neighbouring cells compute exactly the same point for a shared
// corner.
std::shared_ptr<Mesh> SlopeChunk(float z0) {
    MeshBuilder b;
    const int nx = static_cast<int>(2 * kHalfWidth / kCell);
    const int nz = static_cast<int>(kChunk / kCell);
    auto p = [](int i, int k) {
        const float x = -kHalfWidth + i * kCell;
        const float z = k * kCell;
        return glm::vec3(x, RenderDemoGroundHeight(x, z), z);
    };
    const int k0 = static_cast<int>(z0 / kCell);
    for (int k = k0; k < k0 + nz; ++k)
        for (int i = 0; i < nx; ++i) {
            // Corners run near left, far left, far right, near right. Both ways of splitting the
            // cell below keep that turning order, so each triangle's cross product points up.
            const glm::vec3 a = p(i, k), bb = p(i, k + 1), c = p(i + 1, k + 1), d = p(i + 1, k);
            // Alternate the diagonal so the facets do not line up into stripes.
            const bool flip = ((i + k) & 1) != 0;
            // Gives 0 for a level facet and 1 for a vertical one; the absolute value makes the
            // winding irrelevant.
            auto steep = [](const glm::vec3& u, const glm::vec3& v, const glm::vec3& w) {
                return 1.0f - std::abs(glm::normalize(glm::cross(v - u, w - u)).y);
            };
            if (flip) {
                // k * 2 and k * 2 + 1 give the two triangles of a cell separate hash inputs, so
                // they differ in tint.
                b.AddTriangle(a, bb, c, SnowColor(i, k * 2, steep(a, bb, c) * 4));
                b.AddTriangle(a, c, d, SnowColor(i, k * 2 + 1, steep(a, c, d) * 4));
            } else {
                b.AddTriangle(a, bb, d, SnowColor(i, k * 2, steep(a, bb, d) * 4));
                b.AddTriangle(bb, c, d, SnowColor(i, k * 2 + 1, steep(bb, c, d) * 4));
            }
        }
    return b.Build();
}

// One mesh serves the whole forest; the turn and scale set on each tree provide the variety.
std::shared_ptr<Mesh> PineMesh() {
    MeshBuilder b;
    const glm::vec4 bark(0.36f, 0.24f, 0.16f, 1), needles(0.12f, 0.34f, 0.24f, 1);
    const glm::vec4 dusted(0.78f, 0.86f, 0.88f, 1);
    b.AddBox({0, 0.6f, 0}, {0.5f, 1.2f, 0.5f}, bark);
    b.AddCone({0, 1.0f, 0}, 2.0f, 2.6f, 7, needles);
    b.AddCone({0, 2.3f, 0}, 1.5f, 2.2f, 7, needles);
    b.AddCone({0, 3.5f, 0}, 1.0f, 1.9f, 7, dusted);
    return b.Build();
}

// The front board and curled tips lie at positive z, so +Z is the front. That must agree with
// LookAt in DemoSledge and with the spray placed at negative z.
std::shared_ptr<Mesh> SledgeMesh() {
    MeshBuilder b;
    const glm::vec4 wood(0.78f, 0.18f, 0.14f, 1), runner(0.2f, 0.2f, 0.25f, 1);
    const glm::vec4 seat(0.95f, 0.75f, 0.2f, 1);
    b.AddBox({0, 0.35f, 0}, {1.0f, 0.12f, 1.9f}, wood);
    b.AddBox({0, 0.5f, -0.45f}, {0.8f, 0.2f, 0.7f}, seat);
    b.AddBox({0, 0.72f, 0.95f}, {1.0f, 0.5f, 0.12f}, wood);  // front board
    for (float x : {-0.45f, 0.45f}) {
        b.AddBox({x, 0.08f, 0.05f}, {0.08f, 0.08f, 2.1f}, runner);
        b.AddBox({x, 0.2f, -0.6f}, {0.06f, 0.24f, 0.06f}, runner);
        b.AddBox({x, 0.2f, 0.6f}, {0.06f, 0.24f, 0.06f}, runner);
        b.AddBox({x, 0.22f, 1.12f}, {0.08f, 0.3f, 0.08f}, runner);  // curled tip
    }
    return b.Build();
}

// Slides down the track at a steady speed, heading along it and tilted with the ground.
class DemoSledge : public engine::core::Behaviour {
  public:
    // distance_ is a z coordinate, not a length along the track: z grows by 11 a second, and the
    // path over the ground is slightly longer because it bends and drops.
    void Update() override {
        distance_ += kSledgeSpeed * engine::core::Time::deltaTime;
        Place(distance_);
    }
    // Depends on z alone, so Build can call it once to pose the sledge before the first Update.
    void Place(float z) {
        const float x = TrackX(z);
        const glm::vec3 p(x, RenderDemoGroundHeight(x, z), z);
        // Aiming at a point of the track 1.5 units further on yields both the heading and the
        // pitch without any derivatives.
        const float ahead = z + 1.5f;
        const glm::vec3 q(TrackX(ahead), RenderDemoGroundHeight(TrackX(ahead), ahead), ahead);
        transform().SetPosition(p);
        transform().LookAt(q);
    }

  private:
    // Must match the value Build passes to Place, or the sledge jumps on its first update.
    // Starting at 20 also leaves slope behind it for the camera, which trails by 6.5.
    float distance_ = 20.0f;
};

void Build(engine::core::Scene& scene) {
    RenderSettings& look = scene.Extension<RenderSettings>();
    look.fogColor = {0.8f, 0.86f, 0.93f};
    look.fogStart = 12.0f;
    // Kept below the cameras' far plane of 100, so that the slope has faded into the fog before it
    // is clipped.
    look.fogEnd = 95.0f;
    look.skyTop = {0.32f, 0.52f, 0.84f};
    // The horizon and lower sky repeat the fog colour, so the fogged end of the slope merges with
    // the sky instead of showing an edge.
    look.skyHorizon = look.fogColor;
    look.skyBottom = look.fogColor;
    look.ambientSky = {0.62f, 0.7f, 0.86f};
    look.ambientEquator = {0.55f, 0.6f, 0.7f};
    look.ambientGround = {0.4f, 0.42f, 0.5f};
    look.sunDirection = {-0.45f, -0.75f, 0.5f};
    look.sunColor = {0.5f, 0.47f, 0.42f};

    auto snow = std::make_shared<Material>(ShaderKind::Lit);
    for (float z0 = 0; z0 < kSlopeLength; z0 += kChunk) {
        GameObject* chunk = GameObject::Create("Slope");
        chunk->AddComponent<MeshRenderer>(SlopeChunk(z0), snow);
    }

    auto pine = PineMesh();
    auto pineMaterial = std::make_shared<Material>(ShaderKind::Lit);
    GameObject* forest = GameObject::Create("Forest");
    // 100 rows of two pines. Each is shifted by up to 5 of the 7 units between rows and stands 9
    // to 33 units from the track's centre, outside the lanterns at 6.
    for (int k = 0; k < static_cast<int>(kSlopeLength / 7); ++k)
        for (int side : {-1, 1}) {
            const float z = k * 7.0f + Hash(k, side) * 5.0f;
            const float x = TrackX(z) + side * (9.0f + Hash(side, k) * 24.0f);
            GameObject* tree = GameObject::Create("Pine", &forest->transform());
            tree->SetLayer(kTreeLayer);
            // Sunk by 0.2 so that the trunk's downhill side does not hang above the sloping snow.
            tree->transform().SetPosition({x, RenderDemoGroundHeight(x, z) - 0.2f, z});
            tree->transform().SetEulerAngles({0, Hash(k, 7 * side) * 360.0f, 0});
            tree->transform().SetLocalScale(glm::vec3(0.8f + Hash(side * 3, k) * 0.7f));
            tree->AddComponent<MeshRenderer>(pine, pineMaterial);
        }

    // Lanterns along both edges: the lights the bloom spreads (snow, however white, does not).
    MeshBuilder lanternShape;
    lanternShape.AddBox({0, 1.6f, 0}, {0.08f, 3.2f, 0.08f}, glm::vec4(0.3f, 0.25f, 0.2f, 1));
    auto post = lanternShape.Build();
    MeshBuilder glowShape;
    glowShape.AddBox({0, 3.4f, 0}, {0.4f, 0.45f, 0.4f}, glm::vec4(1.0f, 0.85f, 0.5f, 1));
    auto lamp = glowShape.Build();
    // The lamp is a mesh apart from its post because it needs an unlit, glowing material of its
    // own, while the post can share the pines' lit one: colours are given per shape, not per
    // material.
    auto lampMaterial = std::make_shared<Material>(ShaderKind::Unlit);
    lampMaterial->glow = 1;
    GameObject* lanterns = GameObject::Create("Lanterns");
    for (float z = 12; z < kSlopeLength; z += 24)
        for (int side : {-1, 1}) {
            const float x = TrackX(z) + side * 6.0f;
            GameObject* l = GameObject::Create("Lantern", &lanterns->transform());
            l->transform().SetPosition({x, RenderDemoGroundHeight(x, z), z});
            l->AddComponent<MeshRenderer>(post, pineMaterial);
            GameObject* light = GameObject::Create("Light", &l->transform());
            light->AddComponent<MeshRenderer>(lamp, lampMaterial);
        }

    GameObject* sledge = GameObject::Create("Sledge");
    auto* ride = sledge->AddComponent<DemoSledge>();
    ride->Place(20.0f);
    GameObject* body = GameObject::Create("Body", &sledge->transform());
    body->AddComponent<MeshRenderer>(SledgeMesh(), std::make_shared<Material>(ShaderKind::Lit));
    auto* shadow = sledge->AddComponent<BlobShadow>();
    shadow->radius = 1.1f;
    // Answers from the height formula, so no collider is needed. The reported normal is straight
    // up whatever the slope.
    shadow->groundProbe = [](const glm::vec3& from) -> std::optional<GroundHit> {
        return GroundHit{{from.x, RenderDemoGroundHeight(from.x, from.z), from.z}, {0, 1, 0}};
    };

    GameObject* sprayObject = GameObject::Create("Snow spray", &sledge->transform());
    sprayObject->transform().SetLocalPosition({0, 0.1f, -1.0f});
    sprayObject->transform().SetLocalEulerAngles({-35, 180, 0});  // backwards and up
    auto* spray = sprayObject->AddComponent<ParticleSystem>();
    // In world space the flakes stay where they were thrown while the sledge moves on, which
    // leaves a trail.
    spray->simulationSpace = SimulationSpace::World;
    spray->shape.type = ParticleShapeType::Cone;
    spray->shape.angle = 30.0f;
    spray->shape.radius = 0.4f;
    spray->rateOverTime = 40.0f;
    // At 11 units a second this adds about 88 flakes a second to the steady 40.
    spray->rateOverDistance = 8.0f;
    spray->startLifetime = {0.5f, 1.1f};
    spray->startSpeed = {1.5f, 4.0f};
    spray->startSize = {0.25f, 0.55f};
    spray->startColor = {glm::vec4(1, 1, 1, 0.95f), glm::vec4(0.8f, 0.87f, 1.0f, 0.9f)};
    spray->gravityModifier = 0.6f;
    spray->sizeOverLifetime = {{0.0f, 0.6f}, {1.0f, 1.8f}};
    // Alpha reaches zero at the end of life, so the growing flakes fade out rather than vanish.
    spray->colorOverLifetime = {
        {0.0f, glm::vec4(1)}, {0.7f, glm::vec4(1, 1, 1, 0.6f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};

    // Aim a little ahead of the sledge so that the view opens up the slope and the sky.
    GameObject* lookPoint = GameObject::Create("Look point", &sledge->transform());
    lookPoint->transform().SetLocalPosition({0, 1.5f, 6.0f});

    GameObject* rig = GameObject::Create("Game camera");
    auto* follow = rig->AddComponent<VirtualCamera>();
    follow->SetFollow(&sledge->transform());
    follow->SetLookAt(&lookPoint->transform());
    follow->followOffset = {0, 2.6f, -6.5f};
    follow->bodyDamping = {0.6f, 0.4f, 0.3f};
    follow->aimDamping = {0.3f, 0.3f};
    follow->deadZoneWidth = 0.05f;
    follow->lookAheadTime = 0.3f;
    follow->lookAheadSmoothing = 0.5f;
    follow->lens.fieldOfView = 60.0f;
    follow->lens.farClipPlane = 100.0f;
    rig->AddComponent<CameraNoise>()->amplitudeGain = 0.6f;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    // The same far plane is set on the rig's lens; change the two together.
    camera->farClipPlane = 100.0f;
    // Indexed by layer, so this works through the SetLayer call on each pine. Pines drop out at
    // 80, nearer than the far plane.
    camera->layerCullDistances[kTreeLayer] = 80.0f;
    cameraObject->AddComponent<CameraBrain>();
}

}  // namespace

// The bank term grows with the square of the distance from the track's centre: 0.43 at 6 units,
// 1.73 at 12. The drawn facets are flat between corners 4 units apart, so the visible snow can
// differ slightly from this height.
float RenderDemoGroundHeight(float x, float z) {
    const float across = x - TrackX(z);
    // Downhill along +Z, banks rising on both sides of the track, and gentle rolls.
    return -0.22f * z + 0.012f * across * across +
           0.8f * std::sin(z * 0.05f) * std::cos(x * 0.11f) +
           0.35f * std::sin(x * 0.37f + z * 0.23f);
}

void RegisterRenderDemo() {
    engine::core::SceneManager::Register(
        "render-demo", {nullptr, [](engine::core::Scene& s, std::any&) { Build(s); }});
}

}  // namespace content::demos
