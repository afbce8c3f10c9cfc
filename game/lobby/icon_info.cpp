/*
 * Keeps the lobby's badges in step with the saved record and pops up its short hints. Collect
 * looks the elements up by name and keeps references to them; until it has run, updates and hints
 * have nothing to act on. The update methods then count something in the record or the economy
 * code and hand the number to Badge::Set, while the hint methods pick a text and replay a bubble's
 * animation. An element that was not found leaves an empty reference, which each use tests and
 * skips.
 */
#include "game/lobby/icon_info.h"

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/sound_ids.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"
#include "game/economy/chests_manager.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/lobby/anim_control.h"
#include "game/lobby/garage.h"
#include "game/lobby/screen_bindings.h"

namespace game::lobby {

using core::Saving;
using engine::core::GameObject;

namespace {

engine::core::OnReset g_reset([] { IconInfo::Instance = nullptr; });

// Without a UI root the result is null, as for an unknown name, so a Collect made too early finds
// nothing and has to be repeated.
GameObject* Find(const std::string& name) {
    auto* root = flow::UIManager::Instance;
    return root ? root->gameObject().FindChild(name) : nullptr;
}

IconInfo::Badge FindBadge(const std::string& name) {
    IconInfo::Badge b;
    GameObject* o = Find(name);
    if (!o) return b;
    b.button = o->GetComponent<engine::ui::Button>();
    if (auto* button = b.button.get()) button->SetInteractable(false);  // as it looks until set
    b.anim = ElementAnimator(*o, "badge");
    b.text = o->GetComponentInChildren<engine::ui::Text>(true);
    o->SetActive(true);  // the animation shows or hides it from now on
    return b;
}

// A bubble's animator rests once the bubble has faded (AnimControl).
engine::anim::Animator* Bubbling(GameObject& o) {
    auto* anim = ElementAnimator(o, "bubble");
    // Collect may visit the same object again, so the component is added only once.
    if (!o.GetComponent<AnimControl>()) o.AddComponent<AnimControl>();
    return anim;
}

// The animator may have been put to rest after the last fade, so it is enabled before it plays.
// Starting at time 0 makes a second tap replay the bubble from its beginning.
void Play(engine::anim::Animator* anim, const char* state) {
    anim->SetEnabled(true);
    anim->Play(state, -1, 0);
}

IconInfo::Bubble FindBubble(const std::string& name) {
    IconInfo::Bubble b;
    GameObject* o = Find(name);
    if (!o) return b;
    b.anim = Bubbling(*o);
    b.text = o->GetComponentInChildren<engine::ui::Text>(true);
    return b;
}

int RecordInt(Saving::Player section, const char* key) {
    const std::string v = Saving::getData(section, key);
    return v.empty() ? 0 : core::intParse::ParseFast(v);
}

}  // namespace

// The other trigger is reset first: one left set would undo the change a frame later.
void IconInfo::Badge::Set(int count) const {
    if (auto* b = button.get()) b->SetInteractable(count > 0);
    if (auto* a = anim.get()) {
        a->ResetTrigger(count > 0 ? "Disabled" : "Normal");
        a->SetTrigger(count > 0 ? "Normal" : "Disabled");
    }
    if (auto* t = text.get()) t->SetText(count > 0 ? std::to_string(count) : "");
}

// The button itself holds the state: true after a Set above 0, false after a Set of 0, right after
// FindBadge, or with no button.
bool IconInfo::Badge::on() const {
    auto* b = button.get();
    return b && b->interactable();
}

void IconInfo::Bubble::Show(const std::string& key, const char* state) const {
    if (auto* t = text.get()) t->SetText(i18n::Localization::GetString(key));
    if (auto* a = anim.get()) Play(a, state);
}

void IconInfo::Awake() {
    Instance = this;
}

// A newer instance may already have replaced this one in Awake, and its pointer must survive.
void IconInfo::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void IconInfo::Collect() {
    // The order is fixed: UpdateTravel writes index 0, UpdateCups 1, and ShopOn and ShowOff 2.
    buttons = {FindBadge("badge_chests"), FindBadge("badge_cups"), FindBadge("badge_shop")};
    but_details = FindBadge("badge_details");
    but_skinSledge = FindBadge("badge_skinSledge");
    but_skinAnimal = FindBadge("badge_skinAnimal");
    i_top = FindBubble("i_top");
    i_bottom = FindBubble("i_bottom");
    i_menuTop = FindBubble("i_menuTop");
    i_free = FindBubble("i_free");
    // Without this a second Collect would append to the old entries, and the index given to
    // ShowInfo would no longer match the new bubbles.
    anims_info.clear();
    for (int i = 0;; ++i) {
        GameObject* o = Find("i_info" + std::to_string(i));
        // The numbering must have no gap: with "i_info0", "i_info1" and "i_info3" the list ends
        // after two.
        if (!o) break;
        anims_info.emplace_back(Bubbling(*o));
    }
}

// The shop badge is left out, because its state is not worked out here but set by ShopOn and
// ShowOff.
void IconInfo::UpdateAll() {
    UpdateTravel();
    UpdateCups();
    UpdateDetails();
    UpdateSkins();
}

void IconInfo::UpdateTravel() {
    economy::ChestsManager::PrepareChestData();
    int held = 0;
    for (int slot = 0; slot < economy::ChestsManager::kSlots; ++slot)
        held += economy::ChestsManager::ChestAvailable(slot) ? 1 : 0;
    buttons[0].Set(held);
}

// A cup's third flag is its unlock state; the badge counts the cups at state 2.
void IconInfo::UpdateCups() {
    int count = 0;
    for (int cup = 1; cup <= 99; ++cup) {
        const std::string key = (cup < 10 ? "0" : "") + std::to_string(cup);
        // Cups are numbered from "01" without gaps, so the first missing key ends the count.
        if (!Saving::hasData(Saving::Player::cupStat, key)) break;
        const std::string v = Saving::getData(Saving::Player::cupStat, key);
        // "102" counts and "120" does not; a string of fewer than three characters is skipped
        // rather than read past its end.
        count += v.size() > 2 && v[2] == '2' ? 1 : 0;
    }
    buttons[1].Set(count);
}

void IconInfo::UpdateDetails() {
    but_details.Set(Garage::ReadyToUpgrade());
}

void IconInfo::UpdateSkins() {
    // Garage::BuyColour lowers these counters in the record only, so the badges follow a purchase
    // once this runs again.
    newSled = RecordInt(Saving::Player::info, "newSled");
    newAnml = RecordInt(Saving::Player::info, "newAnml");
    but_skinSledge.Set(newSled);
    but_skinAnimal.Set(newAnml);
}

void IconInfo::ShopOn() {
    buttons[2].Set(1);
}

void IconInfo::ShowOff() {
    buttons[2].Set(0);
}

// An index outside the list, such as -1, matches no bubble and so closes them all.
void IconInfo::ShowInfo(int index) {
    PlayUISound(audio::UISound::kSelect);
    for (size_t i = 0; i < anims_info.size(); ++i)
        if (auto* a = anims_info[i].get())
            Play(a, static_cast<int>(i) == index ? "show" : "hidden");
}

void IconInfo::ShowInfoDetails() {
    PlayUISound(audio::UISound::kSelect);
    i_top.Show("detailInfo");
}
void IconInfo::ShowInfoSkinSled() {
    PlayUISound(audio::UISound::kSelect);
    i_top.Show("sledInfo");
}
void IconInfo::ShowInfoSkinAnml() {
    PlayUISound(audio::UISound::kSelect);
    i_top.Show("anmlInfo");
}
void IconInfo::ShowInfoLockDetails() {
    PlayUISound(audio::UISound::kBack);
    i_top.Show("lockDetailInfo");
}
void IconInfo::ShowInfoLockSkin() {
    PlayUISound(audio::UISound::kBack);
    // The value "0" picks the sledge text, and any other value the animal text.
    i_top.Show(Saving::getData("skin") == "0" ? "lockSledInfo" : "lockSkinInfo");
}
void IconInfo::ShowInfoNoSledges() {
    // Unlike the hints above, this one and the next make no sound and use the longer state.
    i_top.Show("lockSledInfo", "show_long");
}
void IconInfo::ShowInfoNoAnimals() {
    i_top.Show("lockSkinInfo", "show_long");
}
void IconInfo::ShowInfoLockEquipped() {
    PlayUISound(audio::UISound::kBack);
    i_bottom.Show("lockEquippedInfo");
}
void IconInfo::ShowInfoEmptyEquipped() {
    PlayUISound(audio::UISound::kBack);
    i_bottom.Show("emptyDetailInfo");
}
void IconInfo::ShowInfoLockLvl() {
    PlayUISound(audio::UISound::kBack);
    i_menuTop.Show("lockLvlInfo");
}
void IconInfo::ShowInfoLockCup() {
    PlayUISound(audio::UISound::kBack);
    i_menuTop.Show("lockCupInfo");
}
void IconInfo::ShowInfoTaskTimer() {
    PlayUISound(audio::UISound::kBack);
    i_menuTop.Show("timerTaskInfo");
}

// The free chest's bubble and HideTopInfo do not restart a state already playing.
void IconInfo::ShowInfoFreeChest() {
    // Only the animation is played: this bubble's text is not set here, unlike that of the others.
    if (auto* a = i_free.anim.get())
        if (!a->GetCurrentState(0).IsName("show")) Play(a, "show");
}

void IconInfo::HideTopInfo() {
    if (auto* a = i_top.anim.get())
        if (!a->GetCurrentState(0).IsName("hidden")) Play(a, "hidden");
}

}  // namespace game::lobby
