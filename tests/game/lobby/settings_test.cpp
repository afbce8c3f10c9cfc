// The lobby's settings, the consents and the rating request on their real screens: the switches
// apply and store at once, a consent changes one character and says when a restart is needed,
// the agreement is stored only when accepted, and the rating request keeps its promise.
#include "engine/platform/settings.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/platform/url.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/coins_manager.h"
#include "game/flow/checkbox_quality.h"
#include "game/flow/checkbox_toggle.h"
#include "game/flow/screen_child.h"
#include "game/lobby/menu_agreement.h"
#include "game/lobby/menu_rate_app.h"
#include "game/lobby/menu_settings.h"
#include "lobby_fixture.h"
#include "tests/support/fake_game_services.h"

#include <vector>

using namespace game::lobby;
using engine::core::GameObject;
using game::core::Saving;
using game::flow::UIManager;
using P = game::core::Saving::Player;

namespace {

class SettingsTest : public game_lobby_test::LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        engine::platform::Url::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::core::ConstructionScope scope;
        auto* lobby = GameObject::Create("Lobby");
        settings = lobby->AddComponent<MenuSettings>();
        agreement = lobby->AddComponent<MenuAgreement>();
        rate = lobby->AddComponent<MenuRateApp>();
    }
    void TearDown() override {
        engine::platform::Url::SetLauncher(nullptr);
        LobbyTest::TearDown();
    }
    static GameObject* Element(UIManager::id screen, const char* name) {
        return game::flow::Child(UIManager::uiAnim[screen]->gameObject(), name);
    }
    static void Press(UIManager::id screen, const char* button) {
        auto* o = Element(screen, button);
        ASSERT_TRUE(o) << button;
        o->GetComponent<engine::ui::Button>()->onClick();
    }
    static bool Active(UIManager::id screen, const char* name) {
        auto* o = Element(screen, name);
        return o && o->activeSelf();
    }
    std::vector<std::string> opened;
    MenuSettings* settings = nullptr;
    MenuAgreement* agreement = nullptr;
    MenuRateApp* rate = nullptr;
};

}  // namespace

// Guards against a switch that shows one thing and stores another, or waits for a save to
// apply: each press flips the record's value and the shown mark at once.
TEST_F(SettingsTest, EverySwitchIsStoredAndShownAtOnce) {
    settings->Show();
    const struct {
        const char* button;
        const char* key;
    } cases[] = {{"checkboxSoundMenu", "snd"}, {"checkboxMusicMenu", "msc"}};
    for (const auto& c : cases) {
        auto* toggle =
            Element(UIManager::menuSettings, c.button)->GetComponent<game::flow::CheckboxToggle>();
        ASSERT_TRUE(toggle) << c.button;
        const std::string before = Saving::getData(P::settings, c.key);
        EXPECT_EQ(toggle->shown(), before == "1") << c.button;
        Press(UIManager::menuSettings, c.button);
        EXPECT_NE(Saving::getData(P::settings, c.key), before) << c.button;
        EXPECT_EQ(toggle->shown(), before != "1") << c.button;
        Press(UIManager::menuSettings, c.button);
        EXPECT_EQ(Saving::getData(P::settings, c.key), before) << c.button;
    }
}

// Guards against an achievements button that does nothing in a game without a services server,
// or that a game with one cannot reach its list through.
TEST_F(SettingsTest, TheAchievementsButtonShowsOnlyWithAServicesServerAndOpensTheList) {
    testing_support::FakeGameServices services;
    engine::platform::GameServices::Use(&services);
    MenuSettings::gameServiceLogin = nullptr;
    settings->Show();
    EXPECT_FALSE(Active(UIManager::menuSettings, "but_achievements")) << "no server: no button";
    settings->Hide();

    MenuSettings::gameServiceLogin = [] {};
    settings->Show();
    EXPECT_TRUE(Active(UIManager::menuSettings, "but_achievements"));
    Press(UIManager::menuSettings, "but_achievements");
    EXPECT_EQ(services.shown, std::vector<std::string>{"achievements"});
    MenuSettings::gameServiceLogin = nullptr;
    engine::platform::GameServices::Use(nullptr);
}

// Guards against a quality switch whose picture is not the stored level's.
TEST_F(SettingsTest, TheQualitySwitchShowsTheStoredLevelsPicture) {
    Saving::setData(P::settings, "qlty", "1");
    settings->Show();
    auto* quality = Element(UIManager::menuSettings, "checkboxQualityMenu")
                        ->GetComponent<game::flow::CheckboxQuality>();
    ASSERT_TRUE(quality);
    auto* state = Element(UIManager::menuSettings, "checkboxQualityMenu")
                      ->FindChild("state")
                      ->GetComponent<engine::ui::Text>();
    // Without the higher shader level the game runs at the lowest quality and says so.
    EXPECT_EQ(state->text(), engine::platform::Screen::shaderLevel3 ? "Medium" : "Low");
}

// Guards against a consent row out of step with the record, a change of one consent that
// touches the other, and a restart notice for the analytics (which takes effect at once).
TEST_F(SettingsTest, AConsentChangesOneCharacterAndTheSocialOneAsksForARestart) {
    const struct {
        const char* before;
        const char* details;
        const char* answer;
        const char* after;
        bool restart;
    } cases[] = {
        {"00", "but_details0", "but_policyYes", "10", false},
        {"11", "but_details0", "but_policyNo", "01", false},
        {"10", "but_details2", "but_policyYes", "11", true},
        {"11", "but_details2", "but_policyNo", "10", true},
        {"x", "but_details2", "but_policyYes", "01", true},  // a damaged value counts as "00"
    };
    for (const auto& c : cases) {
        Saving::setData(P::settings, "gdpr", c.before);
        agreement->HideRestart();
        agreement->Show(false);
        Press(UIManager::menuSettingsAgree, c.details);
        Press(UIManager::menuSettingsPolicy, c.answer);
        const std::string gdpr = Saving::getData(P::settings, "gdpr");
        EXPECT_EQ(gdpr, c.after) << c.before << " " << c.details << " " << c.answer;
        EXPECT_EQ(Shown(UIManager::menuSettingsRestart), c.restart) << c.details;
        EXPECT_EQ(Active(UIManager::menuSettingsAgree, "img_agreeYes0"), gdpr[0] == '1');
        EXPECT_EQ(Active(UIManager::menuSettingsAgree, "img_agreeNo0"), gdpr[0] != '1');
        EXPECT_EQ(Active(UIManager::menuSettingsAgree, "img_agreeYes2"), gdpr[1] == '1');
        EXPECT_EQ(Active(UIManager::menuSettingsAgree, "img_agreeNo2"), gdpr[1] != '1');
        // Nobody is signed in to the game services here.
        EXPECT_FALSE(Active(UIManager::menuSettingsAgree, "img_agreeYes3"));
    }
}

// Guards against an agreement stored before the player accepted, and a decline that lets the
// start-up go on or writes anything.
TEST_F(SettingsTest, TheAgreementIsStoredOnlyWhenAccepted) {
    const std::string record = Saving::PlayerRecordText();
    agreement->Show(true);
    EXPECT_TRUE(Shown(UIManager::menuAgreement));
    Press(UIManager::menuAgreement, "but_decline");
    EXPECT_TRUE(Shown(UIManager::menuAgreement));
    EXPECT_TRUE(Active(UIManager::menuAgreement, "declinedText"));
    EXPECT_EQ(Saving::PlayerRecordText(), record);

    Press(UIManager::menuAgreement, "but_accept");
    EXPECT_FALSE(Shown(UIManager::menuAgreement));
    EXPECT_EQ(Saving::getData(P::settings, "gdpr"), "11");
    EXPECT_EQ(Saving::getData(P::settings, "agreeVer"),
              Saving::getData(Saving::Static::info, "agreeVer"));
}

// Guards against a rating request that comes back after "never" or "rate", or not at the
// promised star count after "later".
TEST_F(SettingsTest, TheRatingRequestKeepsItsPromise) {
    const struct {
        const char* rate;
        int stars;
        bool due;
    } states[] = {{"05", 4, false},   {"05", 5, true},    {"022", 21, false}, {"022", 22, true},
                  {"10", 500, false}, {"20", 500, false}, {"0x5", 50, false}, {"", 50, false}};
    for (const auto& s : states) {
        Saving::setData(P::info, "rate", s.rate);
        EXPECT_EQ(MenuRateApp::Due(s.stars), s.due) << s.rate << " at " << s.stars;
    }

    game::economy::CoinsManager::stars = 12;
    Saving::setData(P::info, "rate", "05");
    rate->Show();
    Press(UIManager::menuRateApp, "but_later");
    EXPECT_EQ(Saving::getData(P::info, "rate"), "022");
    EXPECT_FALSE(Shown(UIManager::menuRateApp));

    rate->Show();
    Press(UIManager::menuRateApp, "but_never");
    EXPECT_EQ(Saving::getData(P::info, "rate"), "10");

    Saving::setData(P::info, "rate", "05");
    rate->Show();
    Press(UIManager::menuRateApp, "but_rate");
    EXPECT_EQ(Saving::getData(P::info, "rate"), "20");
    EXPECT_EQ(opened,
              std::vector<std::string>{MenuSettings::LinkAddress(MenuSettings::Link::store)});
}

// Guards against links that come from anywhere but the game's own table, and a support mail
// whose subject breaks the link.
TEST_F(SettingsTest, TheLinksComeFromTheGamesTable) {
    settings->Show();
    const struct {
        const char* button;
        MenuSettings::Link link;
    } cases[] = {{"but_otherGames", MenuSettings::Link::otherGames},
                 {"but_social", MenuSettings::Link::facebook},
                 {"but_insta", MenuSettings::Link::instagram},
                 {"but_twitter", MenuSettings::Link::twitter}};
    for (const auto& c : cases) {
        opened.clear();
        Press(UIManager::menuSettings, c.button);
        EXPECT_EQ(opened, std::vector<std::string>{MenuSettings::LinkAddress(c.link)}) << c.button;
    }
    opened.clear();
    Press(UIManager::menuSettings, "but_support");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("mailto:")) << opened[0];
    EXPECT_NE(opened[0].find("?subject=Support%20-%20"), std::string::npos) << opened[0];
    EXPECT_TRUE(engine::platform::Url::IsSafe(opened[0])) << opened[0];

    // A build whose settings give a page that is no https link opens nothing.
    engine::platform::Settings::Set(MenuSettings::LinkSetting(MenuSettings::Link::twitter),
                                    "file:///etc/passwd");
    opened.clear();
    Press(UIManager::menuSettings, "but_twitter");
    EXPECT_TRUE(opened.empty());
    engine::platform::Settings::Reset();
}
