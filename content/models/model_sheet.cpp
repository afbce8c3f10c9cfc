/*
 * Registers two showcase scenes and lays out their contents by hand. Placed sets a freshly built
 * model down at a position and yaw, and the two sheet builders call it for rows of models, adding
 * snow, a line of trees and a camera. The cameras stand at negative Z and look towards positive Z,
 * so models, which face +Z, are turned by about 180 degrees to show their fronts.
 */
#include "content/models/model_sheet.h"

#include "content/models/animals.h"
#include "content/models/catalogue.h"
#include "content/models/details.h"
#include "content/models/model_part.h"
#include "content/models/movers.h"
#include "content/models/palette.h"
#include "content/models/rider.h"
#include "content/models/scenery.h"
#include "content/models/sledges.h"
#include "content/models/track_objects.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace content::models {

namespace {

using engine::core::GameObject;
using engine::core::Transform;

// Replaces whatever position and rotation the builder gave the root, with pitch and roll set to
// zero. It returns the object so that calls can be nested.
GameObject* Placed(GameObject* object, glm::vec3 position, float yaw = 0.0f) {
    object->transform().SetLocalPosition(position);
    object->transform().SetLocalEulerAngles({0, yaw, 0});
    return object;
}

void Snowfield(float width, float depth) {
    MeshData snow;
    // Centred at -0.1 with a height of 0.2, the slab has its top at Y = 0, where the models stand.
    AddBox(snow, Place({0, -0.1f, 0}, {width, 0.2f, depth}), palette::kSnow);
    AddPart("snow", nullptr, snow);
}

void Camera(glm::vec3 position, glm::vec3 target, float fov) {
    GameObject* camera = GameObject::Create("camera");
    camera->SetTag("MainCamera");
    // The position has to be set before LookAt, which aims from where the camera stands.
    camera->transform().SetPosition(position);
    camera->transform().LookAt(target);
    camera->AddComponent<engine::render::Camera>()->fieldOfView = fov;
}

void Backdrop(float z, float width) {
    for (int i = 0; i < 9; ++i) {
        // Nine trees span the width in eight equal steps, 2.25 apart for a width of 18; i % 3
        // staggers them in depth.
        const float x = -width * 0.5f + width * static_cast<float>(i) / 8.0f;
        Placed(BuildTree(i % kTreeVariants, nullptr), {x, 0, z + static_cast<float>(i % 3)});
    }
}

void BuildSledgeSheet() {
    Snowfield(120, 120);
    for (int s = 0; s < kSledgeCount; ++s) {
        // Two rows of six: sledge 7 stands in column 1 of the nearer row, at X -3.45 and Z 0.
        const float x = -5.75f + 2.3f * static_cast<float>(s % 6);
        const float z = s < 6 ? 3.0f : 0.0f;
        GameObject* sledge = Placed(BuildSledge(s, 0, nullptr), {x, 0, z}, 145.0f);
        GameObject* seat = sledge->FindChild("seat_animal");
        // The first remainder keeps the animal number in range, so the colour count cannot be 0
        // and the second is well defined. Sledge 7 carries animal 0 in colour 7 % 5 = 2.
        BuildAnimal(s % kAnimalCount, s % AnimalColourCount(s % kAnimalCount), &seat->transform());
        if (s == 0) BuildRider(&sledge->FindChild("seat_rider")->transform());
    }
    for (int a = 0; a < kAnimalCount; ++a)
        Placed(BuildAnimal(a, 1, nullptr), {-3.6f + 1.2f * static_cast<float>(a), 0, -1.9f},
               180.0f);
    Backdrop(9.0f, 18.0f);
    Camera({0, 3.5f, -7.6f}, {0, 0.2f, 0.7f}, 52.0f);
}

void BuildTrackSheet() {
    Snowfield(160, 160);
    for (int k = 0; k < kBreakableCount; ++k)
        Placed(BuildBreakable(static_cast<Breakable>(k), nullptr),
               {-11.0f + 2.0f * static_cast<float>(k), 0, 0}, 180.0f);
    for (int k = 0; k < kPickupCount; ++k)
        Placed(BuildPickup(static_cast<Pickup>(k), nullptr), {-5.25f + 1.5f * k, 0, -3.0f}, 180.0f);
    // Lifted by 0.2 because details are built around a mount point, not on a ground level, and
    // some reach below Y = 0.
    for (int d = 0; d < kDetailCount; ++d)
        Placed(BuildDetail(d, 0.6f, nullptr), {-6.3f + 1.4f * d, 0.2f, -5.0f}, 150.0f);
    Placed(BuildGate(nullptr), {-9, 0, 6}, 180.0f);
    Placed(BuildCheckpoint(nullptr), {0, 0, 8}, 180.0f);
    Placed(BuildFinish(nullptr), {10, 0, 9}, 180.0f);
    Placed(BuildCabin(nullptr), {-16, 0, 14}, 160.0f);
    Placed(BuildCar(0, nullptr), {-13, 0, 4}, 120.0f);
    Placed(BuildDeer(nullptr), {4, 0, 4}, 150.0f);
    Placed(BuildSpectator(0, nullptr), {6.5f, 0, 3}, 180.0f);
    Placed(BuildHelicopter(nullptr), {14, 3.5f, 12}, 200.0f);
    Placed(BuildSnowball(nullptr), {-5, 0, 4});
    Placed(BuildLog(nullptr), {-2, 0, 4}, 10.0f);
    Placed(BuildBridgeDeck(nullptr), {9, 0.3f, 3});
    Placed(BuildFence(nullptr), {13, 0, 3}, 180.0f);
    Placed(BuildWindmill(nullptr), {22, 0, 16}, 200.0f);
    for (int v = 0; v < kFlagColours; ++v)
        Placed(BuildFlag(v, nullptr), {-22.0f + 1.6f * v, 0, 10}, 180.0f);
    for (int v = 0; v < kRockVariants; ++v)
        Placed(BuildRock(v, nullptr), {-16.0f + 2.5f * v, 0, 7});
    for (int v = 0; v < kSnowBankVariants; ++v)
        Placed(BuildSnowBank(v, nullptr), {16.0f, 0, 6.0f + 3.5f * v});
    // A broken sledge with its pieces pulled apart, as the crash throws them.
    GameObject* broken = Placed(BuildBrokenSledge(7, 0, nullptr), {-9, 0, -4}, 150.0f);
    // Scaling the local positions spreads the pieces from the root's origin without changing their
    // size: one at X 0.5 moves to 0.8.
    for (int i = 0; i < broken->transform().childCount(); ++i) {
        Transform* piece = broken->transform().GetChild(i);
        piece->SetLocalPosition(piece->localPosition() * 1.6f);
    }
    Backdrop(18.0f, 36.0f);
    Camera({0, 9.0f, -17.0f}, {0, 0.5f, 3.0f}, 60.0f);
}

}  // namespace

void RegisterModelSheets() {
    engine::core::SceneManager::Register("model-sheet",
                                         {nullptr, [](auto&, auto&) { BuildSledgeSheet(); }});
    engine::core::SceneManager::Register("model-sheet-track",
                                         {nullptr, [](auto&, auto&) { BuildTrackSheet(); }});
}

}  // namespace content::models
