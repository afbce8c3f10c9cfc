/*
 * Counts broken crystals against a target worked out from the active variant, and opens the finish
 * line once it is reached. Prepare sets the count and target, Begin applies them to the finish
 * line, and BreakCrystal moves the count on. The counter panel keeps no count of its own: it reads
 * the mode on each ShowResult, then hides itself after a while.
 */
#include "game/level/ingame_type_crystal.h"

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/need.h"
#include "game/core/saving.h"
#include "game/level/game_info.h"
#include "game/level/game_results.h"
#include "game/level/ingame_flow.h"

namespace game::level {

using namespace engine::core;
using core::Saving;

namespace {
OnReset g_reset([] {
    IngameTypeCrystal::Instance = nullptr;
    IngameTypeCrystalUI::Instance = nullptr;
});

void Play(engine::anim::Animator* a, const char* state) {
    if (!a) return;
    a->SetEnabled(true);
    a->Play(state);
}

// The crystals of the difficulty variant that is on, taken ones (hidden) included.
int CountCrystals(const GameObject& mode) {
    int n = 0;
    const Transform& t = mode.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& variant = t.GetChild(i)->gameObject();
        // Variants of other difficulties are off and must not raise the total.
        if (!variant.activeSelf()) continue;
        variant.VisitDepthFirst(true, [&n](const GameObject& o) {
            n += o.name() == IngameTypeCrystal::kCrystalName;
            return true;
        });
    }
    return n;
}
}  // namespace

// Only the played variant's mode is reachable: the parts and modes not chosen are off.
void IngameTypeCrystal::OnEnable() {
    Instance = this;
}

void IngameTypeCrystal::OnDisable() {
    if (Instance == this) Instance = nullptr;
}

int IngameTypeCrystal::Target(int count, int difficulty) {
    const int percent = core::intParse::ParseFast(
        Saving::getData(Saving::Static::typeValues, "crysWin" + std::to_string(difficulty)));
    // Integer division rounds down: 70 percent of 9 crystals is 630 / 100, a target of 6.
    return percent * count / 100;
}

void IngameTypeCrystal::Prepare() {
    currentCrystalCount = 0;
    crystals = CountCrystals(gameObject());
    targetCrystalCount = Target(crystals, GameInfo::Difficult());
}

void IngameTypeCrystal::Begin() {
    // Worked out anew because a restored count may be above or below the target; a target of 0
    // opens the finish from the start.
    isDone = currentCrystalCount >= targetCrystalCount;
    if (auto* ui = IngameTypeCrystalUI::Instance)
        if (ui->spr_done) ui->spr_done->SetActive(isDone);
    Finish::Activate(isDone);
}

void IngameTypeCrystal::BreakCrystal() {
    ++currentCrystalCount;
    if (IngameTypeCrystalUI::Instance) IngameTypeCrystalUI::Instance->ShowResult();
    // isDone lets the sound and the finish line fire once, on the crystal that reaches the target;
    // later ones only update the panel.
    if (currentCrystalCount < targetCrystalCount || isDone) return;
    isDone = true;
    if (auto* sounds = core::Need<audio::AudioManager>())
        sounds->PlayGenericSound(audio::GenericSound::kCrystal);
    Finish::Activate(true);
}

bool IngameTypeCrystal::FinishType() {
    if (currentCrystalCount >= targetCrystalCount) return true;
    if (IngameTypeCrystalUI::Instance) IngameTypeCrystalUI::Instance->HideResult();
    GameResults::SetResult(false, GameResults::ResultStatus::crystal);
    return false;
}

// ---- the counter ---------------------------------------------------------------------------

void IngameTypeCrystalUI::Awake() {
    Instance = this;
    SetEnabled(false);  // counts the hide timer only while shown
}

void IngameTypeCrystalUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void IngameTypeCrystalUI::ShowResult() {
    const IngameTypeCrystal* mode = IngameTypeCrystal::Instance;
    const int count = mode ? mode->currentCrystalCount : 0;
    const int target = mode ? mode->targetCrystalCount : 0;
    const bool done = count >= target;
    // Each new crystal restarts the wait, so the panel stays up while crystals keep coming.
    timerHide = 0;
    if (text_count)
        text_count->SetText(done ? "" : std::to_string(count) + "/" + std::to_string(target));
    if (spr_done) spr_done->SetActive(done);
    Play(anim, "show");
    SetEnabled(true);
}

void IngameTypeCrystalUI::HideResult() {
    Play(anim, "off");
    // Stops Update as well, which would otherwise play "hide" on a panel already off.
    SetEnabled(false);
}

void IngameTypeCrystalUI::Update() {
    timerHide += Time::deltaTime;
    // Disabling itself below makes "hide" play once per showing, not on every frame past the
    // limit.
    if (timerHide <= timerHideMax) return;
    Play(anim, "hide");
    SetEnabled(false);
}

}  // namespace game::level
