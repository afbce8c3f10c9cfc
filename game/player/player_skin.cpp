/*
 * Builds and swaps the models under the two holders that BuildPlayer hands over, and controls how
 * they show. UpdateFromRecord reads the saved choice and passes it to UpdateAnimal and
 * UpdateSledge; the latter also registers the new sledge's gadgets in equip_objects and shows the
 * carried ones through EquipItems. Blinking swaps every renderer's material and keeps the
 * originals in normalMaterials_ until it ends. The holders outlive the models, so poses are set on
 * the holders and survive a change of skin.
 */
#include "game/player/player_skin.h"

#include "content/models/animals.h"
#include "content/models/details.h"
#include "content/models/sledges.h"
#include "engine/anim/anim_controller.h"
#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"

namespace game::player {

using namespace engine::core;
using engine::render::Material;
using engine::render::MeshRenderer;
using game::core::intParse;
using game::core::Saving;

namespace {
// Clears the static pointer on a reset, so it does not carry over to the next player.
OnReset g_reset([] { PlayerSkinUpdate::Instance = nullptr; });

// The grace period's look: a bright, see-through white.
std::shared_ptr<Material> BlinkMaterial() {
    // One material serves all blinking renderers, so a change to it shows on each of them.
    static std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>(engine::render::ShaderKind::Unlit,
                                              glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
        mat->blend = engine::render::BlendMode::Alpha;
        return mat;
    }();
    return m;
}

// The animal's idle moves on its "head", "tail" and eyelid joints, one per trigger "idle1" to
// "idle4": look around, wag, tilt the head, blink. Each returns to the rest pose.
std::shared_ptr<const engine::anim::AnimController> AnimalController() {
    using namespace engine::anim;
    // Made once and shared by every animal built later; the lambda's helpers only run on that
    // first call.
    static auto controller = [] {
        auto track = [](const char* path, const char* property, int components,
                        std::initializer_list<std::pair<float, glm::vec4>> keys) {
            // The eyelids' on/off switches jump; joint turns glide.
            return MakeTrack(path, property, components, keys,
                             components == 1 ? Interpolation::Constant : Interpolation::Linear);
        };
        auto turn = [](float x, float y, float z) { return glm::vec4(x, y, z, 0); };
        auto c = std::make_shared<AnimController>();
        c->name = "animal";
        AnimLayer layer;
        layer.name = "base";
        AnimState rest;
        rest.name = "rest";
        rest.clip = MakeClip(1, {track("head", "rotation", 3, {{0, turn(0, 0, 0)}}),
                                 track("tail", "rotation", 3, {{0, turn(0, 0, 0)}})});
        rest.loop = true;
        layer.states.push_back(rest);
        // Ties a state, a trigger and an any-state transition to one name. PlayerIdleAnimation
        // forms the same name from "idle" and a number, so a new idle needs its number within the
        // range drawn there.
        auto idle = [&](int n, float duration, std::vector<AnimTrack> tracks) {
            AnimState st;
            st.name = "idle" + std::to_string(n);
            st.clip = MakeClip(duration, std::move(tracks));
            st.transitions.push_back({"rest", {}, 1.0f});
            layer.states.push_back(st);
            layer.anyState.push_back(
                {st.name, {{st.name, AnimConditionMode::If, 0}}, std::nullopt});
            c->parameters.push_back({st.name, AnimParamType::Trigger, 0});
        };
        // The first and last keys are the rest pose and the last falls on the clip's end, so the
        // move joins "rest" without a jump. The other joint moves below do the same.
        idle(1, 1.6f,
             {track("head", "rotation", 3,
                    {{0, turn(0, 0, 0)},
                     {0.4f, turn(0, 28, 0)},
                     {1.0f, turn(0, -28, 0)},
                     {1.6f, turn(0, 0, 0)}})});
        idle(2, 1.2f,
             {track("tail", "rotation", 3,
                    {{0, turn(0, 0, 0)},
                     {0.2f, turn(0, 32, 0)},
                     {0.5f, turn(0, -32, 0)},
                     {0.8f, turn(0, 32, 0)},
                     {1.2f, turn(0, 0, 0)}})});
        // Two equal keys at 0.3 and 0.7 hold the tilt for 0.4 s.
        idle(3, 1.0f,
             {track("head", "rotation", 3,
                    {{0, turn(0, 0, 0)},
                     {0.3f, turn(-10, 0, 18)},
                     {0.7f, turn(-10, 0, 18)},
                     {1.0f, turn(0, 0, 0)}})});
        // The lids are switched on at once and off at 0.25, so the eyes are shut for the first
        // half of the clip.
        idle(4, 0.5f,
             {track("head/eyelid_l", "active", 1, {{0, glm::vec4(1)}, {0.25f, glm::vec4(0)}}),
              track("head/eyelid_r", "active", 1, {{0, glm::vec4(1)}, {0.25f, glm::vec4(0)}})});
        c->layers.push_back(layer);
        return c;
    }();
    return controller;
}

// No object gives an empty list, so hiding and blinking need no null checks.
std::vector<MeshRenderer*> Renderers(GameObject* o) {
    return o ? o->GetComponentsInChildren<MeshRenderer>(true) : std::vector<MeshRenderer*>{};
}

void SetLocalPose(Transform* t, const glm::vec3& p, const glm::vec3& euler) {
    if (!t) return;
    t->SetLocalPosition(p);
    t->SetLocalEulerAngles(euler);
}
}  // namespace

void PlayerSkinUpdate::Awake() {
    Instance = this;
}

void PlayerSkinUpdate::OnDestroy() {
    // Clears the pointer only if it is still this one: a new player may have woken before the old
    // one is destroyed.
    if (Instance == this) Instance = nullptr;
}

// The order matters. Old gadgets leave equip_objects before the sledge is destroyed, or the lists
// would keep dangling pointers; new ones are listed before EquipItems sets which of them show.
// Without a holder nothing changes.
void PlayerSkinUpdate::UpdateSledge(int sledgeID, int sledgeSkin) {
    if (!sledgeTransform) return;
    // The gadgets go with the old sledge; the details' other objects stay listed.
    for (int d = 0; d < 10; ++d) std::erase(equip_objects[d], gadgets_[d]);
    if (sledge) GameObject::DestroyImmediate(sledge);
    sledgeID_ = sledgeID;
    {
        ConstructionScope scope;
        sledge = content::models::BuildSledge(sledgeID, sledgeSkin, sledgeTransform);
    }
    animSledge = sledge ? sledge->GetComponentInChildren<engine::anim::Animator>(true) : nullptr;
    // Each detail's gadget is built on the sledge, switched off until the detail is carried.
    for (int d = 0; d < 10; ++d) {
        gadgets_[d] = sledge ? sledge->FindChild(content::models::DetailMountName(d)) : nullptr;
        if (gadgets_[d]) equip_objects[d].push_back(gadgets_[d]);
    }
    EquipItems();
    // The new renderers come with their normal materials, so a blink in progress has to be applied
    // again.
    if (blinkOn_) SetBlink(true);
}

PlayerSkinUpdate::Chosen PlayerSkinUpdate::UpdateFromRecord() {
    // Each model's colour is the character at its ID: in "0210", ID 1 gives '2' - '0' = 2. An ID
    // outside the string gives 0.
    auto digitAt = [](const std::string& s, int i) {
        return i >= 0 && i < static_cast<int>(s.size()) ? s[i] - '0' : 0;
    };
    Chosen c;
    const int animalID = intParse::ParseFast(Saving::getData(Saving::Player::skin, "animalID"));
    const int animalSkin = digitAt(Saving::getData(Saving::Player::skin, "animalSkins"), animalID);
    c.sledgeID = intParse::ParseFast(Saving::getData(Saving::Player::skin, "sledgeID"));
    c.sledgeSkin = digitAt(Saving::getData(Saving::Player::skin, "sledgeSkins"), c.sledgeID);
    // The animal comes first: if a blink is on, UpdateSledge ends with SetBlink(true), which then
    // covers the new animal too.
    UpdateAnimal(animalID, animalSkin);
    UpdateSledge(c.sledgeID, c.sledgeSkin);
    return c;
}

void PlayerSkinUpdate::UpdateAnimal(int animalID, int animalSkin) {
    if (!animalTransform) return;
    if (animal) GameObject::DestroyImmediate(animal);  // only one animal under the holder
    ConstructionScope scope;
    animal = content::models::BuildAnimal(animalID, animalSkin, animalTransform);
    // With no model built, animal stays null and gets neither animator nor idle moves.
    if (!animal) return;
    auto* anim = animal->AddComponent<engine::anim::Animator>();
    anim->SetController(AnimalController());
    animal->AddComponent<PlayerIdleAnimation>()->anim = anim;
}

// Each digit of the record's "itemID" is one detail, so "037" shows details 0, 3 and 7; other
// characters are skipped. Everything is switched off first, so a detail no longer carried
// disappears.
void PlayerSkinUpdate::EquipItems() {
    for (auto& list : equip_objects)
        for (GameObject* o : list) o->SetActive(false);
    for (char c : Saving::getData(Saving::Player::player, "itemID"))
        if (c >= '0' && c <= '9') EquipItem(c - '0');
}

// Changes only what is shown, not the record, so the next EquipItems or UpdateSledge goes back to
// the record's choice.
void PlayerSkinUpdate::EquipItem(int detail) {
    if (detail < 0 || detail > 9) return;
    for (GameObject* o : equip_objects[detail]) o->SetActive(true);
}

void PlayerSkinUpdate::UnequipItem(int detail) {
    if (detail < 0 || detail > 9) return;
    for (GameObject* o : equip_objects[detail]) o->SetActive(false);
}

// Goes by the record, not by what is shown, and uses the width of the sledge last given to
// UpdateSledge.
void PlayerSkinUpdate::InsertBreakEquipItems(Transform* parent) {
    const float width = content::models::GetSledgeLayout(sledgeID_).width;
    ConstructionScope scope;
    for (char c : Saving::getData(Saving::Player::player, "itemID"))
        if (c >= '0' && c <= '9') content::models::BuildBrokenDetail(c - '0', width, parent);
}

GameObject* PlayerSkinUpdate::SpawnBrokenSledge(Transform* parent, int sledgeID, int colour) {
    ConstructionScope scope;
    GameObject* broken = content::models::BuildBrokenSledge(sledgeID, colour, parent);
    if (broken) {
        GameObject* head = GameObject::Create("head", &broken->transform());
        // The rider's seat is at (0, 0.25, -0.25), so this point is 0.85 straight above it.
        head->transform().SetLocalPosition({0, 1.1f, -0.25f});  // above the rider's seat
        head->AddComponent<PlayerHeadBreak>();
    }
    return broken;
}

void PlayerSkinUpdate::SetBlink(bool on) {
    blinkOn_ = on;
    for (GameObject* o : {sledge, animal})
        for (MeshRenderer* r : Renderers(o)) {
            auto it = normalMaterials_.find(r);
            if (on) {
                // Saved only the first time. A repeated SetBlink(true) would otherwise store the
                // blink material as the normal one, and the model would stay white.
                if (it == normalMaterials_.end()) normalMaterials_[r] = r->material;
                r->material = BlinkMaterial();
            } else if (it != normalMaterials_.end()) {
                r->material = it->second;
            }
        }
    if (!on) normalMaterials_.clear();
}

// saveModeRepeat tells what this tick does: true shows the blink look, false the normal one.
void PlayerSkinUpdate::BlinkTick() {
    if (saveModeRepeat) {
        saveModeRepeat = false;
        SetBlink(true);
    } else {
        saveModeRepeat = true;
        SetBlink(false);
    }
}

// The old timer is cancelled first, so a repeated call does not leave two running. Switching on
// ticks at once: white at 0 s, normal at 0.25 s, white at 0.5 s. Switching off restores the
// materials whichever phase it was in.
void PlayerSkinUpdate::SaveMode(bool on) {
    CancelInvoke("Blink");
    if (on) {
        saveModeRepeat = true;
        BlinkTick();
        InvokeRepeating("Blink", 0.25, 0.25, [this] { BlinkTick(); });
    } else {
        SetBlink(false);
    }
}

// Only the renderers go off; the objects stay active and keep running.
void PlayerSkinUpdate::HideSledge() {
    for (MeshRenderer* r : Renderers(sledge)) r->SetEnabled(false);
}

void PlayerSkinUpdate::UnhideSledge() {
    for (MeshRenderer* r : Renderers(sledge)) r->SetEnabled(true);
}

// unhidePos holds a single position, so each hide must be followed by UnhideAnimal before the
// next.
void PlayerSkinUpdate::HideAnimal() {
    if (!animalTransform) return;
    unhidePos = animalTransform->localPosition();
    animalTransform->SetLocalPosition(glm::vec3(0, -15, 0));
}

void PlayerSkinUpdate::UnhideAnimal() {
    if (animalTransform) animalTransform->SetLocalPosition(unhidePos);
}

void PlayerSkinUpdate::HideSledgeMenu() {
    if (sledgeTransform) sledgeTransform->SetLocalPosition(glm::vec3(0, -15, 0));
}

// Returns to zero, the sledge's place in SetMenuPlayerPos, so no position needs saving.
void PlayerSkinUpdate::UnhideSledgeMenu() {
    if (sledgeTransform) sledgeTransform->SetLocalPosition(glm::vec3(0));
}

void PlayerSkinUpdate::SetGamePlayerPos(int sledgeID) {
    // The holder is straightened before the seat is measured, or the lobby's tilt would shift the
    // result.
    SetLocalPose(sledgeTransform, glm::vec3(0), glm::vec3(0));
    // Used when there is no sledge or it has no "seat_animal".
    glm::vec3 seat(0, 0.3f, 0);
    if (GameObject* s = sledge ? sledge->FindChild("seat_animal") : nullptr)
        seat = s->transform().position() -
               (sledgeTransform ? sledgeTransform->position() : glm::vec3(0));
    SetLocalPose(animalTransform, seat, glm::vec3(0));
    if (animSledge) animSledge->SetEnabled(true);
}

// The sledge's animator is stopped here and started again by SetGamePlayerPos; SetMenuPlayerPos
// leaves it as it is.
void PlayerSkinUpdate::SetLobbyPlayerPos() {
    SetLocalPose(sledgeTransform, {-0.004f, -0.048f, 0.033f}, {2, -3.5f, 0});
    SetLocalPose(animalTransform, {-0.275f, -0.006f, 0.016f}, {0, 3, 0});
    if (animSledge) animSledge->SetEnabled(false);
}

void PlayerSkinUpdate::SetMenuPlayerPos() {
    SetLocalPose(sledgeTransform, glm::vec3(0), glm::vec3(0));
    SetLocalPose(animalTransform, {-8.521f, -0.321f, -7.396f}, {5.014f, -178.649f, 4.176f});
}

void PlayerIdleAnimation::Start() {
    // The first move comes after 5 s, then one every 5 s, drawn from idle1 to idle4.
    InvokeRepeating("Idle", 5, 5, [this] {
        if (anim) anim->SetTrigger("idle" + std::to_string(Random::Range(1, 5)));
    });
}

}  // namespace game::player
