/*
 * Turns the counts held by LivesManager into animator states and switched heart pictures. Nothing
 * here loads or changes a count, so LivesManager must be up to date before a refresh is asked for.
 * Each of the three behaviours publishes itself through a static Instance from Awake until
 * OnDestroy.
 */
#include "game/economy/lives_ui.h"

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_ids.h"
#include "game/core/need.h"
#include "game/economy/lives_manager.h"
#include "game/flow/ui_manager.h"

namespace game::economy {

namespace {
engine::core::OnReset g_reset([] {
    LivesUI::Instance = nullptr;
    LivesUI_lobby::Instance = nullptr;
    LivesLobbyAds::Instance = nullptr;
});
}  // namespace

void LivesUI::Awake() {
    Instance = this;
}
void LivesUI::OnDestroy() {
    // The comparison matters when a later copy has taken over Instance: destroying the older one
    // must not clear it.
    if (Instance == this) Instance = nullptr;
}

void LivesUI::Play(const std::string& state) {
    if (!anim) return;
    anim->SetEnabled(true);
    anim->Play(state);
}

void LivesUI::UpdateLives() {
    Play("show" + std::to_string(LivesManager::lives));
}

// Takes the count after the loss: 2 left gives "loose2", 1 gives "show1", and 0 or below gives
// "stay".
std::string LivesUI::DeductState(int livesLeft) {
    if (livesLeft >= 2) return "loose" + std::to_string(livesLeft);
    return livesLeft == 1 ? "show1" : "stay";
}

void LivesUI::DeductLive() {
    Play(DeductState(LivesManager::lives));
}

void LivesUI::Hide() {
    Play("hide");
}

void LivesUI_lobby::Awake() {
    Instance = this;
}
void LivesUI_lobby::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool LivesUI_lobby::SlotFull(int slot) {
    return slot < LivesManager::lives;
}
// The first three slots never count as locked, and a held life beats the lock. With lives 2 and
// livesBUY 4, slots 2 and 3 are empty but open, and slot 4 is locked.
bool LivesUI_lobby::SlotLocked(int slot) {
    return !SlotFull(slot) && slot >= LivesManager::livesBUY && slot >= 3;
}

void LivesUI_lobby::UpdateLives() {
    // Every lock is switched off first because the loop below only switches locks on.
    for (auto* lock : locks)
        if (lock) lock->SetActive(false);
    for (int i = 0; i < LivesManager::livesMAX; ++i) {
        const bool full = SlotFull(i);
        if (i < static_cast<int>(fullHearts.size()) && fullHearts[i])
            fullHearts[i]->SetActive(full);
        if (i < static_cast<int>(emptyHearts.size()) && emptyHearts[i])
            emptyHearts[i]->SetActive(!full);
        // The locks start at slot 3, so slot 4 uses locks[1].
        const int lock = i - 3;
        if (SlotLocked(i) && lock >= 0 && lock < static_cast<int>(locks.size()) && locks[lock])
            locks[lock]->SetActive(true);
    }
}

void LivesLobbyAds::Awake() {
    Instance = this;
}
void LivesLobbyAds::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LivesLobbyAds::Show() {
    if (auto* sounds = core::Need<audio::AudioManager>()) sounds->PlayUI(audio::UISound::kSelect);
    flow::UIManager::ShowUI(flow::UIManager::id::inGameLobbyAds);
    if (!anim_lives) return;
    anim_lives->SetEnabled(true);
    anim_lives->Play("LivesRest_" + std::to_string(LivesManager::livesBUY));
}

void LivesLobbyAds::Close() {
    if (auto* sounds = core::Need<audio::AudioManager>()) sounds->PlayUI(audio::UISound::kBack);
    flow::UIManager::HideUI(flow::UIManager::id::inGameLobbyAds);
}

}  // namespace game::economy
