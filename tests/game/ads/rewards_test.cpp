// Every offer of a run pays through AdsManager only for a video watched to the end: the
// doubled gifts, the restart at the checkpoint and the extra life, each with a service that
// finishes, skips or fails the video.
#include "engine/core/game_object.h"
#include "game/ads/ads_manager.h"
#include "game/economy/coins_manager.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/level/game_restart.h"
#include "game/level/game_results.h"
#include "tests/game/ads/fake_service.h"
#include "tests/game/player/ride_fixture.h"

namespace ride_test {
namespace {

using game::ads::AdsManager;
using game::level::GameLifeBonus;
using game::level::GameRestart;
using game::level::GameResults;
using game::level::IngameFlow;
using game::level::LastCheckAds;
using Outcome = engine::platform::VideoOutcome;
using Status = GameResults::ResultStatus;

// Puts the real AdsManager, on the fake service, into the ride fixture, so an offer's button runs
// the whole way from the results screen to the reward.
class Rewards : public RideTest {
  protected:
    void SetUp() override {
        RideTest::SetUp();
        game::i18n::Localization::ChangeLanguage(game::i18n::Language::English);
        game::flow::UIManager::CreateRoot();
        auto* managers = GameObject::Create("Managers");
        GameObject::DontDestroyOnLoad(managers);
        // Set before the component is added, because the manager starts its service when it is
        // created.
        AdsManager::service = &service;
        managers->AddComponent<AdsManager>();
    }
    // Counters are stored as text. A value that is not a number makes stoi throw, which fails the
    // test.
    static int Held(const char* key) { return std::stoi(Saving::getData(P::player, key)); }
    static void Hold(const char* key, int value) {
        Saving::setData(P::player, key, std::to_string(value));
    }
    // Ends the run and gives the screens 2 s to come up. The status counts only for a failed run;
    // on success it is ignored.
    static void End(bool success, Status status = Status::fail) {
        if (success) {
            IngameFlow::Instance->PlayerFinish();
        } else {
            // The result is set before the break action, so the cause of the failure is already
            // known when the run ends.
            GameResults::SetResult(false, status);
            IngameFlow::Instance->PlayerBreakAction();
        }
        RunFor(2);
    }
    using P = Saving::Player;
    game_ads_test::FakeService service;
};

// Each offer: how to bring it up and ask for its video, and whether its reward was paid.
struct Offer {
    const char* what;
    std::function<void()> ask;
    // Asked straight after `ask`, with no frame between, so a reward has to be paid inside the
    // video's callback.
    std::function<bool()> paid;
};

TEST_F(Rewards, EachOfferPaysOnlyForAVideoWatchedToTheEnd) {
    const Offer offers[] = {
        {"double gifts",
         [this] {
             LoadHill(Hill{});
             // Starting from 0 makes the expected total exact: only 140 counts as paid, and any
             // other sum counts as unpaid.
             Rewards::Hold("gifts", 0);
             game::economy::CoinsManager::gifts_ingame = 40;
             Rewards::End(true);
             GameResults::Instance->ShowDoubleOffer();
             GameResults::Instance->DoubleGiftsAd();
         },
         [] { return Rewards::Held("gifts") == 140; }},
        {"restart at the checkpoint",
         [this] {
             Hill h;
             h.checkpointZ = {20};
             LoadHill(h);
             // Rides well past the checkpoint at 20 before failing, so there is a point to restart
             // from.
             RunUntil([] { return Pos().z > 30; }, 20);
             Rewards::End(false, Status::road_out);
             // Follows the player's clicks: restart on the results, then the window with the
             // checkpoint offer, then its video.
             GameResults::Instance->Restart();
             LastCheckAds::Show();
             GameRestart::Instance->RestartPointAd();
         },
         [] { return !GameRestart::Instance->IsShown() && !IngameFlow::isFinished; }},
        {"extra life",
         [this] {
             LoadHill(Hill{});
             // With no lives held, a paid video must leave exactly one and the run going on.
             Rewards::Hold("lives", 0);
             Rewards::End(false, Status::fail);
             GameLifeBonus::Instance->ShowAds();
         },
         [] { return Rewards::Held("lives") == 1 && !IngameFlow::isFinished; }},
    };
    for (const Offer& offer : offers)
        for (const Outcome outcome : {Outcome::finished, Outcome::skipped, Outcome::failed}) {
            SCOPED_TRACE(std::string(offer.what) + ", outcome " +
                         std::to_string(static_cast<int>(outcome)));
            Restart();
            // Chosen before the offer is asked for, since the fake answers inside the request.
            service.outcome = outcome;
            offer.ask();
            // Checks both directions: a finished video must pay, and a skipped or failed one must
            // not.
            EXPECT_EQ(offer.paid(), outcome == Outcome::finished);
        }
}

// A lost extra-life video does not leave the run hanging: the results come.
TEST_F(Rewards, AnExtraLifeVideoNotWatchedEndsTheRunWithItsResults) {
    for (const Outcome outcome : {Outcome::skipped, Outcome::failed}) {
        Restart();
        service.outcome = outcome;
        LoadHill(Hill{});
        Hold("lives", 0);
        End(false, Status::fail);
        // Without this the check that the offer has closed would also pass if it had never opened.
        ASSERT_TRUE(GameLifeBonus::Instance->IsShown());
        GameLifeBonus::Instance->ShowAds();
        EXPECT_FALSE(GameLifeBonus::Instance->IsShown());
        EXPECT_TRUE(GameResults::Instance->IsShown());
    }
}

}  // namespace
}  // namespace ride_test
