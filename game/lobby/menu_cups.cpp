/*
 * Keeps each cup's unlock state in two static arrays, refreshed from the stored CupStat values,
 * and acts on a chosen button or a cup ticket. UpdateCup is the step that brings arrays and button
 * in line with the record, so it follows each write of a cup's flags. SelectCup stores the choice
 * before it opens MenuCupLevel, which reads it back from the record. The component also runs in
 * level scenes without its screen, where the arrays and the record are all it touches.
 */
#include "game/lobby/menu_cups.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "game/audio/sound_ids.h"
#include "game/core/number_format.h"
#include "game/core/saving.h"
#include "game/i18n/localization.h"
#include "game/level/cup_stat.h"
#include "game/level/game_info.h"
#include "game/level/level_scene.h"
#include "game/lobby/icon_info.h"
#include "game/lobby/menu_cup_level.h"
#include "game/lobby/menu_mission.h"

#include <optional>

namespace game::lobby {

using core::Saving;
using flow::UIManager;
using level::CupStat;

namespace {
// OnDestroy drops the Instance pointers but leaves the two arrays filled, so they are cleared
// here.
engine::core::OnReset g_reset([] {
    MenuCups::Instance = nullptr;
    CupTasksIcon::Instance = nullptr;
    MenuCups::cupUnlock.fill(0);
    MenuCups::isCupLocked.fill(false);
});

// The unlock state of a cup, '0' for a cup whose value is missing or damaged (logged).
char UnlockState(int index) {
    std::optional<CupStat> stat = CupStat::Read(MenuCups::CupKey(index));
    return stat ? stat->flags[CupStat::unlockFlag] : '0';
}
}  // namespace

std::string MenuCups::CupKey(int index) {
    return core::NumberFormat::GetDouble(index + 1);
}

void MenuCups::Awake() {
    Instance = this;
    // The base class has an Instance of its own; through it, code that knows only level::MenuCups
    // reaches the UnlockNewCup override.
    level::MenuCups::Instance = this;
}

// The buttons live on the persistent screen; in a level scene nothing is bound, and the cup
// ticket's unlock works on the record alone.
void MenuCups::Start() {
    engine::core::GameObject* panel = ScreenPanel(UIManager::menuCups_0);
    if (!panel || !ownsScreen) return;
    FitToTallScreen(UIManager::menuCups_0, 860);
    Localize(UIManager::menuCups_0, "title", "Endless");
    Localize(UIManager::menuCups_0, "cupText", "cupsInfo");
    for (int i = 0; i < kCups; ++i) {
        const std::string key = CupKey(i);
        if (engine::core::GameObject* button = flow::Child(*panel, "cup_" + key))
            anim_cups[i] = ElementAnimator(*button, "cupButton");
        if (auto* screen =
                ScreenElement<engine::ui::Image>(UIManager::menuCups_0, "cupScreen_" + key))
            screen->sprite = level::GameInfo::GetSprCupScreen(i);
        // The key is captured by copy because the loop's string is gone by the time the button is
        // pressed.
        bindings_.Bind(UIManager::menuCups_0, "cup_" + key, [key] {
            if (Instance) Instance->SelectCup(key);
        });
    }
    UpdateCups();
}

void MenuCups::OnDestroy() {
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
    if (level::MenuCups::Instance == this) level::MenuCups::Instance = nullptr;
}

void MenuCups::Show() {
    for (int i = 0; i < kCups; ++i)
        SetScreenText(UIManager::menuCups_0, "cupName_" + CupKey(i),
                      i18n::Localization::GetString("Endless") + " " + CupKey(i));
    UpdateCups();
    UIManager::ShowUI(UIManager::menuCups_0);
}

void MenuCups::Hide() {
    UIManager::HideUI(UIManager::menuCups_0);
}

void MenuCups::UpdateCups() {
    for (int i = 0; i < kCups; ++i) UpdateCup(i);
}

void MenuCups::UpdateCup(int x) {
    if (x < 0 || x >= kCups) return;
    const char state = UnlockState(x);
    // The flag is a digit character: '0' becomes 0 and locks the cup, while '1' and '2' both leave
    // it open.
    cupUnlock[x] = state - '0';
    isCupLocked[x] = cupUnlock[x] == 0;
    engine::anim::Animator* anim = anim_cups[x].get();
    // The arrays are already up to date here, so a cup without an animator, as in a level scene,
    // still gets its state.
    if (!anim) return;
    anim->SetBool("isDisabled", isCupLocked[x]);
    if (!isCupLocked[x]) anim->SetTrigger("Normal");
}

void MenuCups::SelectCup(const std::string& cupData) {
    // Undoes CupKey: "01" becomes 1, then index 0. The range test must come before tempInt is used
    // on the arrays.
    tempInt = core::NumberFormat::ParseFloat(cupData) - 1;
    if (tempInt < 0 || tempInt >= kCups) {
        engine::core::log::Error("There is no cup {}", cupData);
        return;
    }
    Saving::setData("cup", cupData);
    Saving::setData("lvl", "n");
    if (isCupLocked[tempInt]) {
        if (IconInfo::Instance) IconInfo::Instance->ShowInfoLockCup();
        return;
    }
    PlayUISound(audio::UISound::kSelect);
    std::optional<CupStat> stat = CupStat::Read(cupData);
    // Taken from the record again, as the array may be older. After a ticket the flags "112" give
    // 2 here and are stored as "111". A value that cannot be read is not rewritten.
    cupUnlock[tempInt] = stat ? stat->flags[CupStat::unlockFlag] - '0' : 0;
    // Not yet known as locked (the screen was not refreshed): choosing it opens it. A cup
    // opened by a ticket counts as seen once chosen. The distances stay as they are.
    if (stat && cupUnlock[tempInt] != 1) {
        if (cupUnlock[tempInt] == 0) PlayUISound(audio::UISound::kBack);
        stat->flags[CupStat::unlockFlag] = '1';
        stat->Write(cupData);
        UpdateCup(tempInt);
        if (IconInfo::Instance) IconInfo::Instance->UpdateCups();
    }
    if (MenuCupLevel::Instance) MenuCupLevel::Instance->Show();
}

// The record is saved with the run's results.
void MenuCups::UnlockNewCup() {
    // Opens at most one cup per call, the first in cup order whose state is 0. Each state is
    // refreshed before the test, since no screen may have done so in this scene.
    for (int i = 0; i < kCups; ++i) {
        UpdateCup(i);
        if (cupUnlock[i] != 0) continue;
        std::optional<CupStat> stat = CupStat::Read(CupKey(i));
        // An unreadable value also counts as state 0 and gets this far; the call then ends without
        // overwriting it.
        if (!stat) return;
        // The two leading '1's leave MenuCupLevel nothing to report for the new cup; the '2' marks
        // it as opened but not yet chosen, until SelectCup turns it into '1'.
        stat->flags = "112";
        stat->Write(CupKey(i));
        UpdateCup(i);
        return;
    }
}

void InstallCupsInLevels() {
    // A second registration would put a second CupsAndMissions object into each level.
    static bool installed = false;
    if (installed) return;
    installed = true;
    level::AddLevelAssembler([](engine::core::Scene&) {
        engine::core::GameObject* o = engine::core::GameObject::Create("CupsAndMissions");
        // Has to be set before the component's Start, which reads it to decide whether to bind the
        // buttons.
        o->AddComponent<MenuCups>()->ownsScreen = false;
        o->AddComponent<MenuMission>();
    });
}

void CupTasksIcon::Awake() {
    Instance = this;
    anim = ElementAnimator(gameObject(), "cupTasks");
}

void CupTasksIcon::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CupTasksIcon::Activate() {
    // The icon's element may have no animator; the call then does nothing.
    if (auto* a = anim.get()) a->Play("on", -1, 0);
}

void CupTasksIcon::Deactivate() {
    if (auto* a = anim.get()) a->Play("off", -1, 0);
}

}  // namespace game::lobby
