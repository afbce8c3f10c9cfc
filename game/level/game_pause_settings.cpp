// The settings toggles shared by the pause screen and the lobby's settings.
#include "engine/core/core.h"
#include "engine/platform/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/music_manager.h"
#include "game/audio/sound_ids.h"
#include "game/audio/sound_settings.h"
#include "game/core/saving.h"
#include "game/flow/checkbox_quality.h"
#include "game/flow/checkbox_toggle.h"
#include "game/flow/quality_check.h"
#include "game/flow/screen_child.h"
#include "game/i18n/localization.h"
#include "game/level/game_pause.h"
#include "game/level/level_screens.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"
#include "game/player/player_flow.h"

#include <vector>

namespace game::level {

using namespace engine::core;
using core::Saving;
using flow::UIManager;

namespace {
// An element's full name is the base name plus this suffix, so one drawing routine serves every
// bound screen. With the suffix "X", the sound switch is looked up as "checkboxSoundX".
struct ToggleSet {
    UIManager::id screen;
    std::string suffix;
};
// Holds at most one set per screen, because BindToggles removes a screen's old entry before adding
// the new one. The order is the order of binding.
std::vector<ToggleSet> g_sets;
OnReset g_reset([] { g_sets.clear(); });

// Exactly "1" means on; an empty or different value counts as off, so the first Flip of such a
// setting turns it on.
bool On(const char* key) {
    return Saving::getData(Saving::Player::settings, key) == "1";
}

// The ride steers by tilt only once the player chose it; until a choice, with the buttons.
bool SteersByTilt() {
    return player::ControlManager::ControlSystem == 2;
}

// Anti-aliasing and the quality steps need the game's higher shader level.
bool HighShaders() {
    return engine::platform::Screen::shaderLevel3;
}

// Either receiver may be absent, for instance with no ride running, and is then skipped. Nothing
// is stored here; Flip has already done that when a toggle is tapped.
void ApplySound(bool on) {
    if (auto* sounds = audio::AudioManager::Instance) sounds->setSound(on);
    if (auto* p = player::PlayerFlow::Instance) p->setSound(on);
}

void ApplyMusic(bool on) {
    if (auto* music = audio::MusicManager::Instance) music->setMusic(on);
}

// No value is passed to the camera, so a caller that changes a setting must store it before
// calling this.
void ApplyQuality() {
    if (auto* cam = player::CameraManager::Instance) cam->UpdateQuality();
}

// Flips a "0"/"1" setting: the confirm sound when it comes on, the back sound when it goes.
bool Flip(const char* key) {
    const bool on = !On(key);
    screens::PlayUISound(on ? audio::UISound::kConfirm : audio::UISound::kBack);
    Saving::setData(Saving::Player::settings, key, on ? "1" : "0");
    return on;
}

// Returns the element's component, adding it the first time, so repeated redraws reuse one
// component instead of stacking new ones. Returns null when the screen has no such element, and
// the draw is then skipped.
template <class T>
T* Switch(const ToggleSet& set, const std::string& name) {
    GameObject* box = screens::Element(set.screen, name + set.suffix);
    if (!box) return nullptr;
    if (T* existing = box->GetComponent<T>()) return existing;
    return box->AddComponent<T>();
}

void DrawSwitch(const ToggleSet& set, const std::string& name, bool on) {
    if (auto* toggle = Switch<flow::CheckboxToggle>(set, name)) toggle->changeToggle(on);
}

// The choice is shown as a word in "state", so the on/off "mark" is hidden. Either child may be
// missing without stopping the other.
void DrawChoice(const ToggleSet& set, const std::string& name, const std::string& text) {
    GameObject* box = screens::Element(set.screen, name + set.suffix);
    if (!box) return;
    if (GameObject* mark = flow::Child(*box, "mark")) mark->SetActive(false);
    if (auto* state = flow::ChildComponent<engine::ui::Text>(*box, "state")) state->SetText(text);
}

void Draw(const ToggleSet& set) {
    DrawSwitch(set, "checkboxSound", On("snd"));
    DrawSwitch(set, "checkboxMusic", On("msc"));
    DrawSwitch(set, "checkboxMSAA", On("msaa"));
    // The row is hidden without the higher shader level, but the stored "msaa" value is left as it
    // is.
    screens::SetActive(set.screen, "but_msaa" + set.suffix, HighShaders());
    // On a low shader level the switch shows step 0 whatever is stored; the stored step is not
    // overwritten.
    if (auto* quality = Switch<flow::CheckboxQuality>(set, "checkboxQuality"))
        quality->changeQuality(HighShaders() ? flow::StoredQuality() : 0);
    DrawChoice(set, "img_control",
               i18n::Localization::GetString(SteersByTilt() ? "control2" : "control1"));
}
}  // namespace

// Neither stores nor redraws anything. Sound and music go through audio::SoundSettingOn rather
// than On, so the audio code's own reading of the stored value decides here.
void GamePause::ApplySettings() {
    ApplyQuality();
    ApplySound(audio::SoundSettingOn("snd"));
    ApplyMusic(audio::SoundSettingOn("msc"));
}

void GamePause::BindToggles(UIManager::id screen, const std::string& suffix) {
    // Binding a screen again replaces its set; without this, each redraw would draw the same
    // screen twice.
    std::erase_if(g_sets, [&](const ToggleSet& s) { return s.screen == screen; });
    g_sets.push_back({screen, suffix});
    const std::pair<const char*, void (*)()> toggles[] = {{"checkboxSound", ChangeSound},
                                                          {"checkboxMusic", ChangeMusic},
                                                          {"checkboxMSAA", ChangeMSAA},
                                                          {"checkboxQuality", ChangeQuality},
                                                          {"img_control", ChangeControl}};
    // The operations are static and do not use GamePause::Instance, so the toggles also work on a
    // screen where no GamePause exists.
    for (auto [name, op] : toggles) screens::Bind(screen, name + suffix, op);
    const std::pair<const char*, const char*> labels[] = {{"rowSound", "sound"},
                                                          {"rowMusic", "music"},
                                                          {"but_msaa", "msaa"},
                                                          {"rowQuality", "quality"},
                                                          {"rowControl", "controls"}};
    // Names starting with 'b' take the suffix and the "row..." names do not: with the suffix "X"
    // this finds "but_msaaX" but plain "rowSound". A new row whose name starts with 'b' would take
    // the suffix too.
    for (auto [row, key] : labels)
        if (GameObject* o =
                screens::Element(screen, row + (row[0] == 'b' ? suffix : std::string())))
            if (auto* t = flow::ChildComponent<engine::ui::Text>(*o, "label"))
                t->SetText(i18n::Localization::GetString(key));
    Draw(g_sets.back());
}

void GamePause::UpdateToggles() {
    for (const ToggleSet& set : g_sets) Draw(set);
}

void GamePause::ChangeSound() {
    // Flip stores the new value and returns it for applying. The redraw comes last because Draw
    // reads the stored settings back.
    ApplySound(Flip("snd"));
    UpdateToggles();
}

void GamePause::ChangeMusic() {
    ApplyMusic(Flip("msc"));
    UpdateToggles();
}

void GamePause::ChangeMSAA() {
    Flip("msaa");
    ApplyQuality();
    UpdateToggles();
}

void GamePause::ChangeQuality() {
    // Without the higher shader level the tap stores nothing: it plays the back sound, switches on
    // the "anim_qualChange" element and puts the notice in each bound set.
    if (!HighShaders()) {
        screens::PlayUISound(audio::UISound::kBack);
        for (const ToggleSet& set : g_sets)
            screens::SetActive(set.screen, "anim_qualChange" + set.suffix, true);
        for (const ToggleSet& set : g_sets) screens::SetLabel(set.screen, "notice", "notAvailable");
        return;
    }
    screens::PlayUISound(audio::UISound::kConfirm);
    // Cycles through 0, 1 and 2: a stored 1 becomes 2, and a stored 2 gives 3 % 3 = 0.
    const int next = (flow::StoredQuality() + 1) % 3;
    Saving::setData(Saving::Player::settings, "qlty", std::to_string(next));
    ApplyQuality();
    UpdateToggles();
}

// Before the player chose, the switch shows the buttons the run steers with: a tap chooses the
// other scheme, as it would once chosen (and the first run then asks no more).
void GamePause::ChangeControl() {
    screens::PlayUISound(audio::UISound::kConfirm);
    // SetControl comes before the redraw, since Draw takes the label from ControlSystem. With no
    // ControlManager the scheme stays and the same label is drawn again.
    if (auto* control = player::ControlManager::Instance)
        control->SetControl(SteersByTilt() ? 1 : 2);
    UpdateToggles();
}

}  // namespace game::level
