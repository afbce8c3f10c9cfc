/*
 * Wakes the played part with the variant of its mode and difficulty, then passes each step of a
 * run to the mode that Type() names. Prepare comes before the other calls, because they reach a
 * mode through its Instance and skip one that is null. SetCheckpoint and UpdateToLastPoint share
 * saveInt, a single number whose meaning depends on the mode, so both must run under the same
 * type.
 */
#include "game/level/ingame_type.h"

#include "engine/core/core.h"
#include "game/core/int_parse.h"
#include "game/core/record_values.h"
#include "game/core/saving.h"
#include "game/level/game_info.h"
#include "game/level/ingame_type_check.h"
#include "game/level/ingame_type_crystal.h"
#include "game/level/ingame_type_time.h"
#include "game/level/parts.h"

namespace game::level {

using namespace engine::core;
using core::Saving;

namespace {
OnReset g_reset([] {
    IngameType::Instance = nullptr;
    IngameType::saveInt = 0;
});

constexpr int kCheckpointBonus = 5;  // seconds a restart from a checkpoint adds

// Lists direct children only; a null object gives an empty list, so a part without types still
// gets activated.
std::vector<GameObject*> Children(GameObject* o) {
    std::vector<GameObject*> out;
    if (!o) return out;
    for (int i = 0; i < o->transform().childCount(); ++i)
        out.push_back(&o->transform().GetChild(i)->gameObject());
    return out;
}
}  // namespace

void IngameType::Awake() {
    Instance = this;
}

void IngameType::OnDestroy() {
    // Another IngameType may have taken Instance before this one goes; clearing it without the
    // test would cut off the newer one.
    if (Instance == this) Instance = nullptr;
}

// The clamp keeps the cast on a named mode: a stored -1 becomes plain and a 7 becomes crystal.
ModeType IngameType::Type() {
    return static_cast<ModeType>(std::clamp(GameInfo::Type(), 0, 3));
}

// Hides every part but the one played; in it, of the chosen mode's variants only the one of
// the difficulty is on. The difficulty goes on before its part, so the mode wakes up with it.
void IngameType::ActivateVariant() {
    const std::vector<Parts*> parts = gameObject().GetComponentsInChildren<Parts>(true);
    // Part() counts from 0, so with three parts only 0 to 2 are known; for any other value the
    // loop below hides all of them.
    const bool known = GameInfo::Part() >= 0 && GameInfo::Part() < static_cast<int>(parts.size());
    // The played part stays as it is when already out: taking it away and back would only
    // make the world build its ground's collision trees again.
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
        if (!known || i != GameInfo::Part()) parts[i]->Deactivate();
    if (!known) {
        log::Error("Mode: the level has no part {}", GameInfo::Part());
        return;
    }
    GameObject* part = &parts[GameInfo::Part()]->gameObject();
    const std::vector<GameObject*> types = Children(part->FindChild("Types"));
    const int type = static_cast<int>(Type());
    if (type < static_cast<int>(types.size())) {
        const std::vector<GameObject*> difficults = Children(types[type]);
        // Counts only children named "Difficults", while Difficult() starts at 1: for difficulty 2
        // the first such child (d = 0) goes off and the second (d = 1) goes on. Children with
        // other names are neither counted nor switched.
        int d = 0;
        for (GameObject* variant : difficults)
            if (variant->name() == "Difficults")
                variant->SetActive(d++ == GameInfo::Difficult() - 1);
    }
    for (int t = 0; t < static_cast<int>(types.size()); ++t) types[t]->SetActive(t == type);
    parts[GameInfo::Part()]->Activate();
}

void IngameType::Prepare() {
    // Must come first: the gate and crystal modes set their Instance in OnEnable, and PrepareType
    // would skip a mode that is still off.
    ActivateVariant();
    PrepareType();
}

// Resets the mode to its starting state and saves that at once through SetCheckpoint, so a restart
// before the first checkpoint doesn't pick up an older saveInt. A plain run has nothing to save
// and returns early.
void IngameType::PrepareType() {
    switch (Type()) {
        case ModeType::crystal:
            if (IngameTypeCrystal::Instance) IngameTypeCrystal::Instance->Prepare();
            break;
        case ModeType::check:
            if (IngameTypeCheck::Instance) IngameTypeCheck::Instance->Prepare();
            break;
        case ModeType::time:
            if (IngameTypeTime::Instance)
                IngameTypeTime::Instance->TimeLeft(core::intParse::ParseFast(
                    Saving::getData(Saving::Static::typeValues, "timeType")));
            break;
        case ModeType::plain:
            return;
    }
    SetCheckpoint();
}

void IngameType::SetCheckpoint() {
    switch (Type()) {
        case ModeType::time:
            // The bonus goes into the saved number, not the running timer: with 40 s left it saves
            // 40 when StartPos() is 0 and 45 otherwise. Repeated restarts from one save therefore
            // get the same 45.
            if (auto* t = IngameTypeTime::Instance)
                saveInt = core::IngameRecord::StartPos() == 0 ? t->timeLeft
                                                              : t->timeLeft + kCheckpointBonus;
            break;
        case ModeType::check:
            if (IngameTypeCheck::Instance) saveInt = IngameTypeCheck::Instance->currentCheckpoint;
            break;
        case ModeType::crystal:
            if (IngameTypeCrystal::Instance)
                saveInt = IngameTypeCrystal::Instance->currentCrystalCount;
            break;
        case ModeType::plain:
            break;
    }
}

// Puts back only the number; Begin then brings gates, counter and finish line into line with it.
// Call Break before this in gate mode, as it finds the open gate by the index replaced here.
// PrepareType in between would overwrite saveInt.
void IngameType::UpdateToLastPoint() {
    switch (Type()) {
        case ModeType::time:
            if (IngameTypeTime::Instance) IngameTypeTime::Instance->TimeLeft(saveInt);
            break;
        case ModeType::check:
            if (IngameTypeCheck::Instance) IngameTypeCheck::Instance->currentCheckpoint = saveInt;
            break;
        case ModeType::crystal:
            if (IngameTypeCrystal::Instance)
                IngameTypeCrystal::Instance->currentCrystalCount = saveInt;
            break;
        case ModeType::plain:
            break;
    }
}

void IngameType::Begin() {
    switch (Type()) {
        case ModeType::crystal:
            if (IngameTypeCrystal::Instance) IngameTypeCrystal::Instance->Begin();
            break;
        case ModeType::check:
            if (IngameTypeCheck::Instance) IngameTypeCheck::Instance->Begin();
            break;
        case ModeType::time:
            if (IngameTypeTime::Instance) IngameTypeTime::Instance->BeginTimer();
            break;
        case ModeType::plain:
            break;
    }
}

void IngameType::Break() {
    switch (Type()) {
        case ModeType::crystal:
            if (IngameTypeCrystalUI::Instance) IngameTypeCrystalUI::Instance->HideResult();
            break;
        case ModeType::check:
            if (IngameTypeCheck::Instance) IngameTypeCheck::Instance->Break();
            break;
        case ModeType::time:
            if (IngameTypeTime::Instance) IngameTypeTime::Instance->StopTimer();
            break;
        case ModeType::plain:
            break;
    }
}

// More than a query: it stops the timer, and a mode whose goal is missed records the failed result
// in its FinishType. A mode with no Instance counts as done, so it can't block the finish.
bool IngameType::isTypeDone() {
    switch (Type()) {
        case ModeType::time:
            if (IngameTypeTime::Instance) IngameTypeTime::Instance->StopTimer();
            return true;
        case ModeType::check:
            return !IngameTypeCheck::Instance || IngameTypeCheck::Instance->FinishType();
        case ModeType::crystal:
            return !IngameTypeCrystal::Instance || IngameTypeCrystal::Instance->FinishType();
        case ModeType::plain:
            return true;
    }
    return true;
}

void IngameType::ShowInterface() {
    if (Type() == ModeType::time && IngameTypeTime::Instance) IngameTypeTime::Instance->ShowTimer();
    if (Type() == ModeType::crystal && IngameTypeCrystalUI::Instance)
        IngameTypeCrystalUI::Instance->ShowResult();
}

void IngameType::HideInterface() {
    if (Type() == ModeType::time && IngameTypeTime::Instance) IngameTypeTime::Instance->HideTimer();
    if (Type() == ModeType::crystal && IngameTypeCrystalUI::Instance)
        IngameTypeCrystalUI::Instance->HideResult();
}

}  // namespace game::level
