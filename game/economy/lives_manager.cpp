/*
 * Keeps the life counts in static fields that mirror numbers stored as text in the player record.
 * Deducting, adding and restoring reload the record before changing it, so a stale field does not
 * overwrite a newer count. Only Prepare loads livesMAX, so it must run before that field is read.
 */
#include "game/economy/lives_manager.h"

#include "engine/core/engine.h"
#include "game/core/int_parse.h"
#include "game/core/saving.h"

#include <string>

namespace game::economy {

using core::intParse;
using core::Saving;

namespace {
engine::core::OnReset g_reset([] {
    LivesManager::lives = LivesManager::livesBUY = LivesManager::livesMAX = 0;
});

void Write(int lives) {
    Saving::setData(Saving::Player::player, "lives", std::to_string(lives));
}
}  // namespace

void LivesManager::Prepare() {
    livesMAX = intParse::ParseFast(Saving::getData(Saving::Static::player, "livesMAX"));
    UpdateLives();
    UpdateLivesBUY();
}

void LivesManager::UpdateLives() {
    lives = intParse::ParseFast(Saving::getData(Saving::Player::player, "lives"));
}

void LivesManager::UpdateLivesBUY() {
    livesBUY = intParse::ParseFast(Saving::getData(Saving::Player::player, "livesBUY"));
}

void LivesManager::DeductLive() {
    UpdateLives();
    Write(--lives);
}

void LivesManager::IncreaseLive() {
    UpdateLives();
    Write(++lives);
}

void LivesManager::RestoreLives() {
    UpdateLives();
    UpdateLivesBUY();
    // Sets the count instead of adding to it: 1 life with livesBUY 4 becomes 4.
    lives = livesBUY;
    Write(lives);
}

void LivesManager::SetLive() {
    Write(1);
    UpdateLives();
}

}  // namespace game::economy
