/*
 * Carries out what each pickup does once it has been taken. Pickup supplies the shared behaviour,
 * and the classes here override its hooks: Take gives the reward, hides the look, plays sound and
 * effects and reports the kind to TrackStats. Managers and mode objects are looked up at that
 * moment and skipped when absent, so a pickup still disappears and is counted without them. Hearts
 * and bombs carry extra state, isActivated and isBoom, which their Restore must reset along with
 * the base class.
 */
#include "game/track/items.h"

#include "content/levels/level_object.h"
#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/abilities/player_abil.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/need.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_manager.h"
#include "game/economy/lives_ui.h"
#include "game/level/game_results.h"
#include "game/level/ingame_type_crystal.h"
#include "game/level/ingame_type_time.h"
#include "game/level/lobby_hooks.h"
#include "game/player/camera_manager.h"
#include "game/player/fx.h"
#include "game/player/player_flow.h"
#include "game/player/player_speed.h"
#include "game/track/obj_break_manager.h"
#include "game/track/track_stats.h"

namespace game::track {

using namespace engine::core;
using content::levels::ObjectKind;
using player::CameraManager;
using player::PlayerFlow;

namespace {
using audio::ItemSound;
using player::CameraMessage;

void PlayItem(int id) {
    if (auto* a = core::Need<audio::AudioManager>()) a->PlayItemSound(id);
}
// One of a sound's variants, drawn at random.
void PlayItemVariant(int first) {
    PlayItem(Random::Range(first, first + ItemSound::kVariants));
}
void Message(CameraMessage m) {
    if (auto* cam = core::Need<CameraManager>()) cam->ShowMessage(m);
}
template <class F>
void OnPlayer(F&& f) {
    // Without a player the function is simply not run, so the effects inside it are optional for
    // the callers.
    if (PlayerFlow::Instance) f(*PlayerFlow::Instance);
}
}  // namespace

// ---- gifts, energy, hearts -------------------------------------------------------------------

void ItemCoin::Take() {
    economy::CoinsManager::AddGift();  // the in-run counter follows this count
    level::PlayerStat::GiftPick(1);
    OnPlayer([](PlayerFlow& p) { p.PlayParticleGift(); });
    HideLook();
    PlayItemVariant(ItemSound::kCoin);
    if (auto* cam = core::Need<CameraManager>()) cam->ShowMessageGift();
    TrackStats::Taken(ObjectKind::Coin);
}

void ItemEnergy::Take() {
    if (auto* abil = abilities::PlayerAbil::Instance) abil->RestartStart();
    OnPlayer([](PlayerFlow& p) { p.PlayParticleGift(); });
    HideLook();
    PlayItem(ItemSound::kEnergy);
    Message(CameraMessage::energy);
    TrackStats::Taken(ObjectKind::Energy);
}

void ItemHeart::Awake() {
    Pickup::Awake();
    HideLook();
    // Switched on after HideLook, so that the collider ends up enabled whatever hiding the look
    // did to it.
    if (coll) coll->SetEnabled(true);  // contacts arrive and are ignored until it is shown
}

void ItemHeart::Show() {
    // With two lives nothing happens and isActivated stays false, so a later contact with the
    // trigger can still show the heart. Once shown, further contacts change nothing.
    if (isActivated || economy::LivesManager::lives != 1) return;
    isActivated = true;
    ShowLook();
    Register();
}

void ItemHeart::Take() {
    // The count goes up before the display is told to update.
    economy::LivesManager::IncreaseLive();
    if (auto* ui = core::Need<economy::LivesUI>()) ui->UpdateLives();
    OnPlayer([](PlayerFlow& p) { p.PlayParticleGift(); });
    HideLook();
    PlayItem(ItemSound::kHeart);
    Message(CameraMessage::heart);
    TrackStats::Taken(ObjectKind::Heart);
}

// Ends in the same state as Awake: hidden, not activated, collider on. The base class goes first,
// because the heart has to be hidden again after whatever it restores.
void ItemHeart::Restore() {
    Pickup::Restore();
    isActivated = false;
    HideLook();
    if (coll) coll->SetEnabled(true);
}

void ItemHeartTrigger::OnTriggerEnter(engine::physics::Collider&) {
    // The heart is looked for on the direct parent, so the trigger must sit right below it.
    // Whatever collider enters can set it off; the test for the last life is left to Show.
    if (Transform* parent = transform().parent())
        if (auto* heart = parent->gameObject().GetComponent<ItemHeart>()) heart->Show();
}

// ---- speed, time ---------------------------------------------------------------------------

void WholePickup::HideLook() {
    // Turns off the whole object rather than its visible part. ItemSpeed and ItemTime therefore
    // call this last in Take, after their effects and sounds have been started.
    gameObject().SetActive(false);
}

void WholePickup::ShowLook() {
    gameObject().SetActive(true);
}

void ItemSpeed::Take() {
    if (auto* boost = player::PlayerSpeed::Instance) boost->Activate();
    OnPlayer([](PlayerFlow& p) { p.PlayParticleSpeed(); });
    PlayItemVariant(ItemSound::kSpeed);
    Message(CameraMessage::speed);
    TrackStats::Taken(ObjectKind::Speed);
    HideLook();
}

void ItemTime::Take() {
    if (auto* mode = level::IngameTypeTime::Instance) {
        // Adds to what is left instead of setting it: with 12 seconds left and a TimeAddValue of
        // 5, the timer goes to 17.
        mode->TimeLeft(mode->TimeLeft() + mode->TimeAddValue());
        mode->ShowTimer();  // the player sees the seconds arrive, whatever the timer was doing
    }
    OnPlayer([](PlayerFlow& p) { p.PlayParticleTime(); });
    PlayItemVariant(ItemSound::kTime);
    Message(CameraMessage::time);
    TrackStats::Taken(ObjectKind::Time);
    HideLook();
}

// ---- bombs -----------------------------------------------------------------------------------

void ItemBoom::Awake() {
    Pickup::Awake();
    if (GameObject* blast = gameObject().FindChild("col_boom")) {
        col_boom = blast->GetComponent<engine::physics::SphereCollider>();
        prt_boom = blast->GetComponentInChildren<engine::render::ParticleSystem>(true);
    }
    // The pickup's own look is the first effect; the blast's sits under col_boom.
    if (prt == prt_boom) prt = nullptr;
    // Off until Take, so that the blast volume breaks nothing while the bomb is merely lying
    // there.
    if (col_boom) col_boom->SetEnabled(false);
}

void ItemBoom::Take() {
    isBoom = true;
    // Both go back together: velocityBoom is the speed SmoothDamp carries from frame to frame, and
    // a leftover would make the next blast start with a jump.
    currentBoom = velocityBoom = 0;
    if (col_boom) {
        // Shrunk before it is enabled; otherwise the collider would come on with the radius it had
        // last and reach its surroundings at once.
        col_boom->SetRadius(0.01f);
        col_boom->SetEnabled(true);
    }
    HideLook();
    player::fx::Play(prt_boom);
    PlayItem(ItemSound::kBomb);
    Message(CameraMessage::explosion);
    if (auto* cam = core::Need<CameraManager>()) cam->SlowMo();
    TrackStats::Taken(ObjectKind::Bomb);
}

void ItemBoom::Update() {
    Pickup::Update();
    // While the player is broken the blast stands still at its current radius and goes on growing
    // afterwards, unless Restore ends it.
    if (!isBoom || PlayerFlow::isPlayerBreak) return;
    transform().SetPosition(transform().position() + glm::vec3(0, 0.001f, 0));
    // SmoothDamp slows down as it nears maxBoom, so waiting for the full 3 would drag on. The
    // blast counts as finished at checkBoom, 2.9, and its collider goes off in that same frame.
    currentBoom = mathf::SmoothDamp(currentBoom, maxBoom, velocityBoom, 0.15f,
                                    static_cast<float>(Time::deltaTime));
    if (col_boom) col_boom->SetRadius(currentBoom);
    OnPlayer([](PlayerFlow& p) { p.Impulse(); });
    if (currentBoom >= checkBoom) {
        isBoom = false;
        if (col_boom) col_boom->SetEnabled(false);
    }
}

// Also ends a blast that is still growing: without clearing isBoom, Update would go on enlarging
// it after the restore.
void ItemBoom::Restore() {
    Pickup::Restore();
    isBoom = false;
    currentBoom = velocityBoom = 0;
    if (col_boom) col_boom->SetEnabled(false);
    player::fx::StopAndClear(prt_boom);
}

// ---- crystals, cup tickets -------------------------------------------------------------------

void ItemCrystal::Awake() {
    Pickup::Awake();
    // Shape and material are kept for the pieces that Take has drawn.
    if (visual)
        if (auto* r = visual->GetComponent<engine::render::MeshRenderer>()) {
            breakMesh = r->mesh;
            breakMaterial = r->material;
        }
}

// Whatever is not a magnet may take a crystal, so pulling it in from a distance does not work.
bool ItemCrystal::TakenBy(const engine::physics::Collider& other) const {
    return !IsMagnet(other);
}

void ItemCrystal::Take() {
    if (auto* mode = level::IngameTypeCrystal::Instance) mode->BreakCrystal();
    // The pieces and the sound take their place from this object's transform.
    if (ObjBreakManager::Instance)
        ObjBreakManager::Instance->BreakObject(breakMesh, breakMaterial, transform());
    if (auto* a = core::Need<audio::AudioManager>())
        a->PlayBreakSound(audio::AudioManager::breakID::crystal, transform());
    if (auto* cam = core::Need<CameraManager>()) cam->ShowMessageCrystal();
    HideLook();
    ++TrackStats::crystals;
    TrackStats::Taken(ObjectKind::Crystal);
}

void ItemCrystal::ShowLook() {
    Pickup::ShowLook();
    if (prt) {
        // Cleared before playing, so that the effect starts afresh and no old particles hang
        // around the crystal when it reappears.
        prt->Stop(true, engine::render::StopBehavior::StopEmittingAndClear);
        prt->Play();
    }
}

void ItemCupTicket::Take() {
    // Without a MenuCups instance no cup is unlocked, yet the ticket is still used up and counted.
    if (auto* cups = level::MenuCups::Instance) cups->UnlockNewCup();
    OnPlayer([](PlayerFlow& p) { p.PlayParticleTime(); });
    if (auto* cam = core::Need<CameraManager>()) cam->SlowMoActivate(0.15f, 0.2f);
    HideLook();
    PlayItemVariant(ItemSound::kCoin);
    Message(CameraMessage::ticket);
    TrackStats::Taken(ObjectKind::CupTicket);
}

}  // namespace game::track
