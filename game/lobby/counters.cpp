/*
 * Keeps balance displays in step with CoinsManager's totals. A counter enters the manager's list
 * in Awake and leaves it in OnDestroy; in between it is driven through the BalanceCounter calls.
 * Add and Deduct on a coin counter lead to StartCount, which sets the step and enables the
 * component; Update then moves the shown number each frame until it meets the balance and disables
 * itself.
 */
#include "game/lobby/counters.h"

#include "engine/anim/anim_library.h"
#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/core/number_format.h"
#include "game/flow/screen_child.h"

#include <algorithm>
#include <cstdlib>

namespace game::lobby {

using economy::BalanceCounter;

namespace {

template <class T>
T* FirstBelow(engine::core::GameObject& o) {
    return o.GetComponentInChildren<T>(true);
}

// The counter's "UpdateCoin" pop; its end switches the animator off again.
engine::anim::Animator* CounterAnimation(engine::core::GameObject& o) {
    auto* anim = o.GetComponent<engine::anim::Animator>();
    if (!anim) {
        anim = o.AddComponent<engine::anim::Animator>();
        anim->updateMode = engine::anim::AnimatorUpdateMode::UnscaledTime;
        anim->SetController(engine::anim::AnimLibrary::Controller("counter"));
    }
    anim->SetEnabled(false);
    return anim;
}

void Enter(std::vector<BalanceCounter*>& list, BalanceCounter* counter) {
    if (std::find(list.begin(), list.end(), counter) == list.end()) list.push_back(counter);
}

}  // namespace

void CoinCounter::Awake() {
    anim = CounterAnimation(gameObject());
    anim->onEvent.Add([this](const std::string& e) {
        if (e == "end") DisableAnim();
    });
    text = FirstBelow<engine::ui::Text>(gameObject());
    Enter(List(), this);
    SetEnabled(false);
}

void CoinCounter::OnDestroy() {
    // The list holds raw pointers, so a destroyed counter left in it would still be called on a
    // balance change.
    std::erase(List(), static_cast<BalanceCounter*>(this));
}

void CoinCounter::Show(int value) {
    if (auto* t = text.get()) t->SetText(core::NumberFormat::UpdateNumber(value));
}

void CoinCounter::UpdateUI() {
    current_value = Amount();
    Show(current_value);
}

// The step is worked out from the number now on show, so the balance must already have changed.
// From 100 to 250 d is 150 and the step 10, done in 15 frames; below 16 it counts by ones.
void CoinCounter::PrepareUpdate() {
    const int d = std::abs(Amount() - current_value);
    update_value = d < 16 ? 1 : d / 15;
}

void CoinCounter::StartCount(bool down) {
    if (auto* a = anim.get()) {
        a->SetEnabled(true);
        a->Play("UpdateCoin", -1, 0);
    }
    PrepareUpdate();
    isDeduct = down;
    SetEnabled(true);
}

void CoinCounter::Update() {
    current_value += isDeduct ? -update_value : update_value;
    const int amount = Amount();
    // A step can jump past the balance: from 0 to 100 the step is 6, the 17th frame reaches 102,
    // and UpdateUI puts the exact 100 in its place.
    if (isDeduct ? amount >= current_value : current_value >= amount) {
        UpdateUI();
        SetEnabled(false);
        return;
    }
    Show(current_value);
}

void CoinCounter::DisableAnim() {
    if (auto* a = anim.get()) a->SetEnabled(false);
}

void StarsUI::Awake() {
    anim = GetComponent<engine::anim::Animator>();
    text = FirstBelow<engine::ui::Text>(gameObject());
    Enter(economy::CoinsManager::starsUIs, this);
    SetEnabled(false);
}

void StarsUI::OnDestroy() {
    std::erase(economy::CoinsManager::starsUIs, static_cast<BalanceCounter*>(this));
}

void StarsUI::UpdateUI() {
    if (auto* t = text.get()) t->SetText(std::to_string(economy::CoinsManager::stars));
}

void StarsUI::DisableAnim() {
    if (auto* a = anim.get()) a->SetEnabled(false);
}

template <class Counter>
Counter* ScreenCounter(engine::core::GameObject* screen, const std::string& name) {
    engine::core::GameObject* o = screen ? flow::Child(*screen, name) : nullptr;
    if (!o) return nullptr;
    auto* counter = o->GetComponent<Counter>();
    return counter ? counter : o->AddComponent<Counter>();
}

// The template's body is in this .cpp, so a counter type used elsewhere needs its line here to
// link.
template GiftsUI* ScreenCounter<GiftsUI>(engine::core::GameObject*, const std::string&);
template GemsUI* ScreenCounter<GemsUI>(engine::core::GameObject*, const std::string&);
template StarsUI* ScreenCounter<StarsUI>(engine::core::GameObject*, const std::string&);

}  // namespace game::lobby
