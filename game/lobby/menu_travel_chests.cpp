/*
 * Ties the map's chest slots to the records of ChestsManager: the records decide what a slot
 * shows, and a Timer per slot only provides the running text. Start creates the timers, binds the
 * slot buttons and subscribes to TimeManager, so that UpdateChests redraws the slots when the
 * time-dependent items are run. Taps go through SelectChest and run-out countdowns through
 * TimerFinished, and UpdateChest then draws the slot from its record. The handlers keep a slot
 * number and look up Instance when they run, so they do nothing once the component is gone.
 */
#include "game/lobby/menu_travel_chests.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/audio/sound_ids.h"
#include "game/core/time_manager.h"
#include "game/core/timer.h"
#include "game/economy/chests_manager.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/lobby/menu_chest.h"
#include "game/lobby/menu_chest_open.h"
#include "game/lobby/menu_help.h"
#include "game/lobby/menu_travel.h"
#include "game/lobby/travel_art.h"

#include <string>

namespace game::lobby {

using economy::ChestsManager;
using engine::core::GameObject;
using flow::UIManager;
using i18n::Localization;
namespace ui = engine::ui;

namespace {

engine::core::OnReset g_reset([] { MenuTravelChests::Instance = nullptr; });

// Slot backgrounds: empty or waiting, counting down, ready.
constexpr glm::vec4 kCards[3] = {
    {0.09f, 0.19f, 0.35f, 0.85f}, {0.16f, 0.42f, 0.72f, 0.92f}, {0.25f, 0.66f, 0.38f, 0.95f}};

// Null when the screen has no panel or the slot is missing; the helpers below pass that on, so a
// slot without its parts is skipped.
GameObject* Slot(int id) {
    GameObject* frame = ScreenPanel(UIManager::menuTravel);
    return frame ? flow::Child(*frame, "chest_" + std::to_string(id)) : nullptr;
}

template <class T>
T* InSlot(int id, const char* name) {
    GameObject* slot = Slot(id);
    return slot ? flow::ChildComponent<T>(*slot, name) : nullptr;
}

// An empty key blanks the text without a lookup.
void Label(int id, const std::string& key) {
    if (auto* t = InSlot<ui::Text>(id, "action"))
        t->SetText(key.empty() ? std::string() : Localization::GetString(key));
}

// `card` indexes kCards unchecked, so callers must pass 0, 1 or 2.
void Card(int id, int card) {
    if (GameObject* slot = Slot(id))
        if (auto* img = slot->GetComponent<ui::Image>()) img->color = kCards[card];
}

}  // namespace

void MenuTravelChests::Awake() {
    Instance = this;
}

void MenuTravelChests::Start() {
    for (int id = 0; id < kSlots; ++id) {
        auto* timer = gameObject().AddComponent<core::Timer>();
        timer->texts = [](std::string_view key) { return Localization::GetString(key); };
        timer->OnTimerEnd.Add([id] {
            if (Instance) Instance->TimerFinished(id);
        });
        timers[id] = timer;
        bindings_.Bind(UIManager::menuTravel, "chest_" + std::to_string(id), [id] {
            if (Instance) Instance->SelectChest(id);
        });
    }
    // The list belongs to TimeManager and outlives this component, so the handler's number is kept
    // for OnDestroy to remove it.
    syncHandler_ = core::TimeManager::timeDependentItems.Add([] {
        if (Instance) Instance->UpdateChests();
    });
    UpdateChests();
}

void MenuTravelChests::OnDestroy() {
    core::TimeManager::timeDependentItems.Remove(syncHandler_);
    bindings_.Clear();
    if (Instance == this) Instance = nullptr;
}

// The slots' texts follow their countdowns.
void MenuTravelChests::Update() {
    // The text is set only when it differs from what the slot already shows, not on each frame.
    for (int id = 0; id < kSlots; ++id)
        if (auto* timer = timers[id].get())
            if (auto* t = InSlot<ui::Text>(id, "timer"); t && t->text() != timer->text_timer)
                t->SetText(timer->text_timer);
}

void MenuTravelChests::UpdateChests() {
    // Order matters: the records are prepared and run-out countdowns settled first, because
    // UpdateChest draws whatever the records hold at that moment.
    ChestsManager::PrepareChestData();
    ChestsManager::FinishTimers(core::TimeManager::OfflineTime());
    for (int id = 0; id < kSlots; ++id) UpdateChest(id);
}

// The cases are tested in order: no chest, not started, finished, counting down. Each sets the
// card, the label and the timer, since the slot may have shown another state before.
void MenuTravelChests::UpdateChest(int id) {
    core::Timer* timer = timers[id].get();
    auto* picture = InSlot<ui::Image>(id, "chestImg");
    const auto chest = ChestsManager::GetChest(id);
    if (!chest) {
        Card(id, 0);
        Label(id, "");
        if (picture) picture->sprite = EmptySlotPicture();
        // The slot keeps its one timer for the next chest, so it is stopped and hidden, not
        // removed.
        if (timer) {
            timer->StopTimer();
            timer->HideTimer();
        }
        return;
    }
    if (picture) picture->sprite = ChestPicture(static_cast<int>(chest->type));
    const int64_t unlock = ChestsManager::Duration(chest->type);
    // A start time of 0 marks a waiting chest. Its timer is given the full duration but not
    // started, so it shows how long the unlocking will take.
    if (chest->startTime == 0) {
        Card(id, 0);
        Label(id, "Unlock");
        if (timer) timer->SetTimer(static_cast<int>(unlock));
        return;
    }
    if (chest->timeFinished) {
        Card(id, 2);
        Label(id, "Open");
        if (timer) {
            timer->StopTimer();
            timer->HideTimer();
        }
        return;
    }
    Card(id, 1);
    Label(id, chest->adAvailable ? "OpenFree" : "OpenNow");
    if (!timer) return;
    // A time of 0 means there is no synced clock. The time left can't be worked out then, so the
    // timer goes offline instead of counting from a wrong value.
    const int64_t now = core::TimeManager::OfflineTime();
    if (now == 0) {
        timer->OfflineTimer();
        return;
    }
    timer->SetTimer(static_cast<int>(ChestsManager::TimeLeft(*chest, now)));
    timer->StartTimer();
}

void MenuTravelChests::SelectChest(int id) {
    PlayUISound(audio::UISound::kSelect);
    const auto chest = ChestsManager::GetChest(id);
    if (!chest) {
        if (auto* map = MenuTravel::Instance) map->ShowBubble("winDesc", "chestWinInfo");
        return;
    }
    if (chest->timeFinished) {
        if (MenuHelp::Instance) MenuHelp::Instance->HideFirstChest();
        if (MenuChestOpen::Instance) MenuChestOpen::Instance->Show(*chest);
        return;
    }
    if (chest->startTime != 0) {
        // The slot was drawn without a clock and one has arrived since: redraw it so its countdown
        // runs before the chest's screen opens.
        if (timers[id] && timers[id]->IsTimerOffline() && core::TimeManager::OfflineTime() != 0)
            UpdateChest(id);
        if (MenuChest::Instance) MenuChest::Instance->Show(id);
        return;
    }
    // SetTimer reports whether the countdown was started; if not, the timer is shown as offline
    // and the chest's screen opens instead.
    if (ChestsManager::SetTimer(id, core::TimeManager::OfflineTime())) {
        UpdateChest(id);
        return;
    }
    if (timers[id]) timers[id]->OfflineTimer();
    if (MenuChest::Instance) MenuChest::Instance->Show(id);
}

// The record is updated before the redraw. If it still isn't finished, UpdateChest sets the
// countdown again from the time left.
void MenuTravelChests::TimerFinished(int id) {
    ChestsManager::FinishTimer(id, core::TimeManager::OfflineTime());
    UpdateChest(id);
}

}  // namespace game::lobby
