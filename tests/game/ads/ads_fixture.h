#pragma once
// AdsManager for real on a fresh engine and record: the screen registry with the announcement,
// the scene loader (its "menu_scene" an empty scene), English texts, analytics written into a
// fresh data folder, and the fake service in place of the house videos.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/paths.h"
#include "game/ads/ads_manager.h"
#include "game/core/analytics.h"
#include "game/core/saving.h"
#include "game/flow/scenes_manager.h"
#include "game/flow/ui_animation.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/lobby/lobby_art.h"
#include "tests/game/ads/fake_service.h"
#include "tests/game/core/saving_fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace game_ads_test {

class AdsTest : public game_core_test::SavingTest {
  protected:
    using P = game::core::Saving::Player;
    using Outcome = engine::platform::VideoOutcome;

    void SetUp() override {
        SavingTest::SetUp();
        previousDataDir_ = engine::platform::Paths::DataDir();
        engine::platform::Paths::SetDataDir(dir);
        Start();
    }
    void TearDown() override {
        engine::platform::Paths::SetDataDir(previousDataDir_);
        SavingTest::TearDown();
    }
    // A new process: the record from the store, the managers, the service as the test left it.
    void Start() {
        game::core::Saving::PrepareData();
        game::i18n::Localization::ChangeLanguage(game::i18n::Language::English);
        engine::core::SceneManager::Register("menu_scene", {});
        game::lobby::RegisterLobbyArt();
        game::flow::UIManager::CreateRoot();
        auto* managers = engine::core::GameObject::Create("Managers");
        engine::core::GameObject::DontDestroyOnLoad(managers);
        managers->AddComponent<game::flow::ScenesManager>();
        game::ads::AdsManager::service = &service;
        managers->AddComponent<game::ads::AdsManager>();
        RunFrames(1);
    }
    static void Consent(bool analytics) {
        game::core::Saving::setData(P::settings, "gdpr", analytics ? "10" : "00");
    }
    static std::string Info(const char* key) { return game::core::Saving::getData(P::info, key); }
    static void SetInfo(const char* key, const std::string& v) {
        game::core::Saving::setData(P::info, key, v);
    }
    static std::vector<std::string> Events() {
        std::vector<std::string> names;
        std::ifstream in(game::core::Analytics::File());
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line, nullptr, false).value("event", "?"));
        return names;
    }
    static bool Shown(game::flow::UIManager::id screen) {
        auto* panel = game::flow::UIManager::uiAnim[screen].get();
        auto* anim = panel ? panel->anim.get() : nullptr;
        return anim && anim->GetCurrentState(0).IsName("show");
    }
    // The lobby scene was asked for.
    static bool LobbyAsked() {
        return game::flow::ScenesManager::Instance &&
               game::flow::ScenesManager::Instance->scene_name == "menu_scene";
    }
    static void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    FakeService service;

  private:
    std::filesystem::path previousDataDir_;
};

}  // namespace game_ads_test
