#pragma once
// The lobby's screens for real: a fresh engine, the default player record in memory, the UI
// root with every screen file, English texts.
#include "engine/anim/animator.h"
#include "game/core/saving.h"
#include "game/flow/ui_animation.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/lobby/lobby_art.h"
#include "tests/support/engine_test.h"

namespace game_lobby_test {

class LobbyTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::PrepareData();
        game::i18n::Localization::ChangeLanguage(game::i18n::Language::English);
        game::lobby::RegisterLobbyArt();
        game::flow::UIManager::CreateRoot();
        game::flow::UIManager::BuildAllScreens();  // as the lobby does when it opens
        RunFrames(1);
    }
    // Whether the screen's latest animation was its show (and not a hide, or none yet).
    static bool Shown(game::flow::UIManager::id screen) {
        auto* panel = game::flow::UIManager::uiAnim[screen].get();
        auto* anim = panel ? panel->anim.get() : nullptr;
        return anim && anim->GetCurrentState(0).IsName("show");
    }
};

}  // namespace game_lobby_test
