// What follows a run's end on a real hill: the results' count-up and doubling, the restart
// choice at a checkpoint and its price, the extra life once per run, and the pause's toggles.
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/screen.h"
#include "engine/render/render_texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/audio/music_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/lives_manager.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/level/game_pause.h"
#include "game/level/game_restart.h"
#include "game/level/game_results.h"
#include "game/level/level_screens.h"
#include "game/player/camera_manager.h"
#include "game/player/control_manager.h"
#include "tests/game/player/ride_fixture.h"
#include "tests/support/process.h"
#include "tests/support/scripted_video.h"

namespace ride_test {
namespace {

using game::economy::CoinsManager;
using game::economy::LivesManager;
using game::flow::UIManager;
using game::level::GameLifeBonus;
using game::level::GamePause;
using game::level::GameRestart;
using game::level::GameResults;
using game::level::IngameFlow;
using Status = GameResults::ResultStatus;
namespace screens = game::level::screens;

// Rides a hill to its end and reads what follows. A test loads a hill, sets the player's holdings,
// calls End and then looks at screen elements by name and at the saved data. The language is fixed
// to English because the shown texts are compared word for word.
class AfterRun : public RideTest {
  protected:
    void SetUp() override {
        RideTest::SetUp();
        game::i18n::Localization::ChangeLanguage(game::i18n::Language::English);
        UIManager::CreateRoot();
    }
    static std::string Shown(UIManager::id id, const char* name) {
        // A missing element reads as an empty text, so a wrong name fails the comparison instead
        // of crashing the test.
        auto* t = screens::TextOf(id, name);
        return t ? t->text() : "";
    }
    // The value must be a number: std::stoi throws on an empty string, which fails the test that
    // asked.
    static int Held(const char* key) { return std::stoi(Saving::getData(P::player, key)); }
    // An element's left and right edge in its parent, from its data and what the code moved.
    static std::pair<float, float> Span(UIManager::id id, const char* name) {
        auto* o = screens::Element(id, name);
        auto* r = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!r) return {0, 0};
        // Takes the anchored position as the element's middle: at x = 100 with a width of 60 the
        // edges are 70 and 130. An element that is not there spans 0 to 0.
        const float x = r->anchoredPosition.x, half = r->sizeDelta.x / 2;
        return {x - half, x + half};
    }
    static void Hold(const char* key, int value) {
        Saving::setData(P::player, key, std::to_string(value));
    }
    // Ends the run as the level driver would and waits for what follows it.
    static void End(bool success, Status status = Status::fail) {
        // A finish needs no status, so the argument is ignored then. For a failure the result is
        // stored before the break action, because the status decides whether the extra life or the
        // results come next.
        if (success) {
            IngameFlow::Instance->PlayerFinish();
        } else {
            GameResults::SetResult(false, status);
            IngameFlow::Instance->PlayerBreakAction();
        }
        // The screens appear some time after the end, so a check made straight away would not find
        // them.
        RunFor(2);
    }
    using P = Saving::Player;
};

TEST_F(AfterRun, TheGiftsCountUpInAboutFifteenStepsAndAreBankedOnce) {
    // The step is the difference divided by 15 in whole numbers, but at least 1: 40 gives 2, 70
    // gives 4, 300 gives 20. Without the lower bound, 0 would give a step of 0 and a count that
    // never moves.
    const struct {
        int gifts, steps;
    } steps[] = {{0, 1}, {15, 1}, {16, 1}, {40, 2}, {70, 4}, {300, 20}};
    for (auto [difference, step] : steps)
        EXPECT_EQ(GameResults::CountStep(difference), step) << difference;

    LoadHill(Hill{});
    // Starting from nothing, the amount held after the run is exactly what the run brought in.
    Hold("gifts", 0);
    CoinsManager::gifts_ingame = 40;
    End(true);
    ASSERT_TRUE(GameResults::Instance->IsShown());
    // 70 is no multiple of 4: 17 steps reach 68, so the last one has to be cut short for the total
    // below to read 70 and not 72.
    EXPECT_EQ(GameResults::Instance->updValue_tot, 4) << "70 / 15";
    // The full sum is in the saved data before the test waits for the count-up to end; the count
    // only changes what is shown.
    EXPECT_EQ(Held("gifts"), 70) << "40 picked up and 30 for three lives left";
    RunFor(1.5);
    EXPECT_EQ(Shown(UIManager::inGameResults, "gifts_collected"), "40");
    EXPECT_EQ(Shown(UIManager::inGameResults, "gifts_lives_bonus"), "30");
    EXPECT_EQ(Shown(UIManager::inGameResults, "gifts_total"), "<sprite=0> 70");
    EXPECT_FALSE(GameResults::Instance->isCounting);
    // A successful run with gifts offers the doubling and the way on; the restart button belongs
    // to a failed one.
    EXPECT_TRUE(screens::IsActive(UIManager::inGameResults, "but_2xAds"));
    EXPECT_TRUE(screens::IsActive(UIManager::inGameResults, "but_continue"));
    EXPECT_FALSE(screens::IsActive(UIManager::inGameResults, "but_restart"));
}

TEST_F(AfterRun, TheVideoDoublesTheGiftsOnceAndABoughtDoublingAtOnce) {
    for (const bool bought : {false, true}) {
        SCOPED_TRACE(bought ? "bought" : "video");
        Restart();
        // Set before the run ends, because a bought doubling is applied along with the results:
        // that round calls nothing more before it expects 140.
        Saving::setData(P::info, "2x", bought ? "1" : "0");
        LoadHill(Hill{});
        Hold("gifts", 0);
        CoinsManager::gifts_ingame = 40;
        End(true);
        if (!bought) {
            EXPECT_EQ(Held("gifts"), 70);
            // The same order as on the screen: first the offer, then the video. The run's 70 gifts
            // are already banked here, so the reward adds another 70.
            GameResults::Instance->ShowDoubleOffer();
            GameResults::Instance->DoubleGiftsAd();  // the stand-in finishes at once
        }
        EXPECT_EQ(Held("gifts"), 140);
        // By now both rounds have had their doubling, through the video or the purchase. Two
        // direct calls must leave the 140 as it is.
        GameResults::Instance->DoubleGifts();
        GameResults::Instance->DoubleGifts();
        EXPECT_EQ(Held("gifts"), 140) << "doubling only once";
        EXPECT_FALSE(screens::IsActive(UIManager::inGameResults, "but_2xAds"));
        // Time for the shown total to count up from 70 or from 0 to the doubled amount.
        RunFor(2);
        EXPECT_EQ(Shown(UIManager::inGameResults, "gifts_total"), "<sprite=0> 140");
        EXPECT_TRUE(screens::IsActive(UIManager::inGameResults, "doubleGifts"));
    }
}

TEST_F(AfterRun, AFailureWithoutGiftsOffersNoDoublingAndLeadsToRestartOrMenu) {
    LoadHill(Hill{});
    // With nothing collected there is nothing to double, so the offer must be missing and not
    // merely useless.
    CoinsManager::gifts_ingame = 0;
    End(false, Status::road_out);
    ASSERT_TRUE(GameResults::Instance->IsShown());
    EXPECT_FALSE(screens::IsActive(UIManager::inGameResults, "but_2xAds"));
    EXPECT_FALSE(screens::IsActive(UIManager::inGameResults, "but_continue"));
    EXPECT_TRUE(screens::IsActive(UIManager::inGameResults, "but_restart"));
    EXPECT_TRUE(screens::IsActive(UIManager::inGameResults, "but_toMenu"));
    // The headline follows the status given to SetResult, here road_out.
    EXPECT_EQ(Shown(UIManager::inGameResults, "text_result"), "Off the track");
}

TEST_F(AfterRun, ARestartAtTheCheckpointCostsExactlyItsGemsAndIsRefusedBelow) {
    // The price is 5 gems: 4 is just too few, 5 just enough and leaves 0, 12 leaves 7.
    const struct {
        int gems;
        bool offered, restarted;
    } cases[] = {{4, false, false}, {5, true, true}, {12, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gems) + " gems");
        Restart();
        Hill h;
        h.checkpointZ = {20};
        LoadHill(h);
        RunUntil([] { return Pos().z > 30; }, 20);
        // The ride has to pass the checkpoint at 20 and store it. If it did not, the choice
        // between start and checkpoint would have nothing to offer and the checks below would
        // mislead.
        ASSERT_EQ(Saving::getData("startPos"), "1");
        // Set right before the end, so the amount is the case's own whatever happened during the
        // ride.
        Hold("gems", c.gems);
        End(false, Status::road_out);
        // With a checkpoint stored, the results' restart opens the choice instead of starting over
        // at once.
        GameResults::Instance->Restart();
        ASSERT_TRUE(GameRestart::Instance->IsShown());
        EXPECT_EQ(screens::IsActive(UIManager::inGameRestart, "but_restart"), c.offered);
        // Side by side the two options never overlap; alone the video sits in the middle.
        const auto [adLeft, adRight] = Span(UIManager::inGameRestart, "but_ad");
        const auto [gemLeft, gemRight] = Span(UIManager::inGameRestart, "but_restart");
        if (c.offered) {
            EXPECT_LT(gemRight, adLeft);
        } else {
            // Edges of equal size and opposite sign mean the middle is at 0, as with -150 and 150.
            EXPECT_FLOAT_EQ(adLeft, -adRight);
        }
        // Called even when the button is hidden: the refusal must lie in the method itself, so
        // with 4 gems nothing is paid and the choice stays open.
        GameRestart::Instance->RestartPoint();
        EXPECT_EQ(Held("gems"), c.restarted ? c.gems - 5 : c.gems);
        EXPECT_EQ(GameRestart::Instance->IsShown(), !c.restarted);
        if (c.restarted) {
            EXPECT_FALSE(IngameFlow::isFinished);
            // The ride had gone beyond 30, so a position near 20 shows that the player was moved
            // back.
            EXPECT_NEAR(Pos().z, 20, 1.5) << "at the checkpoint";
        }
    }
}

// Each choice shows the run's own picture: the level start beside the start, the stored
// checkpoint beside the checkpoint; without pictures (no display) the frames stay empty.
TEST_F(AfterRun, TheRestartChoicesShowTheRunsPictures) {
    using engine::render::RenderTexture;
    using game::player::Snapshot;
    // The second round leaves both pictures null, the state without a display.
    for (const bool pictures : {true, false}) {
        SCOPED_TRACE(pictures ? "with pictures" : "without pictures");
        Restart();
        Hill h;
        h.checkpointZ = {20};
        LoadHill(h);
        auto* snapshot = engine::core::GameObject::Create("shot")->AddComponent<Snapshot>();
        if (pictures) {
            // The pictures are square on purpose, so that the crop check below has a picture that
            // does not fit a wide frame.
            snapshot->img_start = std::make_shared<RenderTexture>(512, 512, false);
            snapshot->img_lastpoint = std::make_shared<RenderTexture>(512, 512, false);
        }
        RunUntil([] { return Pos().z > 30; }, 20);
        End(false, Status::road_out);
        GameResults::Instance->Restart();
        ASSERT_TRUE(GameRestart::Instance->IsShown());
        // Pairs each frame with the picture it must show. Comparing the textures catches two
        // frames that were swapped, which a check for any picture would pass.
        const struct {
            const char* image;
            std::shared_ptr<RenderTexture> picture;
        } shown[] = {{"img_start", snapshot->img_start},
                     {"img_lastpoint", snapshot->img_lastpoint}};
        for (const auto& s : shown) {
            SCOPED_TRACE(s.image);
            EXPECT_EQ(screens::IsActive(UIManager::inGameRestart, s.image), pictures);
            // A frame without a picture is switched off and there is no texture to compare.
            if (!pictures) continue;
            auto* o = screens::Element(UIManager::inGameRestart, s.image);
            auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr;
            // Stops the test here if the image or its sprite is missing, since the next lines read
            // through both.
            ASSERT_TRUE(image && image->sprite);
            EXPECT_EQ(image->sprite->texture, s.picture->texture());
            EXPECT_TRUE(image->crop) << "a square picture in a wide frame is cut, not stretched";
        }
    }
}

TEST_F(AfterRun, TheExtraLifeIsOfferedOncePerRunAndOnlyWhenTheLivesRanOut) {
    // These four ends are not a loss of the last life, so the results come straight away without
    // the offer.
    for (const Status s : {Status::road_out, Status::time, Status::check, Status::cancel}) {
        Restart();
        LoadHill(Hill{});
        End(false, s);
        EXPECT_FALSE(GameLifeBonus::Instance->IsShown()) << GameResults::StatusName(s);
        EXPECT_TRUE(GameResults::Instance->IsShown()) << GameResults::StatusName(s);
    }
    Restart();
    LoadHill(Hill{});
    Hold("gems", 30);
    // The offer depends on the lives being used up, so they are set to 0 before the run ends with
    // fail.
    Hold("lives", 0);
    End(false, Status::fail);
    ASSERT_TRUE(GameLifeBonus::Instance->IsShown());
    EXPECT_FALSE(GameResults::Instance->IsShown());
    // Takes 10 of the 30 gems for one life and lets the same run go on, without a new start.
    GameLifeBonus::Instance->ShowGems();
    EXPECT_EQ(Held("gems"), 20);
    EXPECT_EQ(Held("lives"), 1);
    EXPECT_FALSE(IngameFlow::isFinished);
    // Remembered to prove that the vehicle really moves again: isFinished alone would also be
    // false for a run that stands still.
    const float z = Pos().z;
    RunFor(1);
    EXPECT_GT(Pos().z, z + 0.5f) << "the run rides on";

    // The same end as before, in the same run and with 20 gems still in hand. The offer has been
    // used, so the results must come and the gems stay untouched.
    Hold("lives", 0);
    End(false, Status::fail);
    EXPECT_FALSE(GameLifeBonus::Instance->IsShown()) << "once per run";
    EXPECT_TRUE(GameResults::Instance->IsShown());
    EXPECT_EQ(Held("gems"), 20);
}

// A video stands in for the gems: watched to the end it restarts at the checkpoint or gives the
// life for nothing; skipped or failed it gives nothing (the restart choice stays, the extra
// life's offer leads to the results).
TEST_F(AfterRun, AVideoPaysForTheCheckpointOrTheLifeOnlyWhenWatchedToTheEnd) {
    using engine::platform::VideoOutcome;
    for (const VideoOutcome outcome :
         {VideoOutcome::finished, VideoOutcome::skipped, VideoOutcome::failed}) {
        const bool watched = outcome == VideoOutcome::finished;
        SCOPED_TRACE(watched ? "finished" : "not watched");
        // Answers each video request with the outcome set here and records in asked which one was
        // wanted.
        testing_support::ScriptedVideo video;
        video.outcome = outcome;

        Restart();
        engine::platform::RewardedVideo::Use(&video);
        Hill h;
        h.checkpointZ = {20};
        LoadHill(h);
        RunUntil([] { return Pos().z > 30; }, 20);
        // 2 gems are below both prices, 5 for the checkpoint and 10 for the life, so only the
        // video can pay and the amount must still be 2 at the end.
        Hold("gems", 2);
        End(false, Status::road_out);
        GameResults::Instance->Restart();
        ASSERT_TRUE(GameRestart::Instance->IsShown());
        GameRestart::Instance->RestartPointAd();
        // The last recorded request must carry the checkpoint's own name; the life's offer below
        // uses another one.
        EXPECT_EQ(video.asked.back(), GameRestart::kRestartPointAd);
        EXPECT_EQ(GameRestart::Instance->IsShown(), !watched);
        EXPECT_EQ(IngameFlow::isFinished, !watched);
        if (watched) {
            EXPECT_NEAR(Pos().z, 20, 1.5) << "at the checkpoint";
        }
        EXPECT_EQ(Held("gems"), 2);

        Restart();
        engine::platform::RewardedVideo::Use(&video);
        LoadHill(Hill{});
        Hold("gems", 2);
        Hold("lives", 0);
        End(false, Status::fail);
        ASSERT_TRUE(GameLifeBonus::Instance->IsShown());
        GameLifeBonus::Instance->ShowAds();
        EXPECT_EQ(video.asked.back(), GameLifeBonus::kLifeBonusAd);
        // This offer closes whatever the outcome, unlike the restart choice above. What differs is
        // what follows: the run goes on, or after a moment the results come up.
        EXPECT_FALSE(GameLifeBonus::Instance->IsShown());
        EXPECT_EQ(Held("lives"), watched ? 1 : 0);
        EXPECT_EQ(IngameFlow::isFinished, !watched);
        RunFor(2);
        EXPECT_EQ(GameResults::Instance->IsShown(), !watched);
        EXPECT_EQ(Held("gems"), 2);
        engine::platform::RewardedVideo::Use(nullptr);
    }
}

// A setting changed in the pause is on disk once the run resumes, so a game ended mid-run
// keeps it; a pause that changed nothing writes nothing.
TEST_F(AfterRun, ASettingChangedInThePauseIsSavedWhenTheRunResumes) {
    const auto dir = testing_support::FreshFolder("pause-settings");
    const std::string path = (dir / "store.db").string();
    auto& store = engine::platform::KeyValueStore::Main();
    // The game's main store is put on a file of this test's own. Opening comes before PrepareData,
    // so that the data is prepared with this store in place.
    ASSERT_TRUE(store.Open(path));
    Saving::PrepareData();
    LoadHill(Hill{});
    // Writes a first version, so that there is something on the disk to compare the later ones
    // with.
    ASSERT_TRUE(Saving::saveData(false));
    auto onDisk = [&path] {
        Saving::Flush();  // what the game handed to the store's writer is on the disk first
        // A second store opened on the same file sees what was really written, not what the main
        // store holds in memory.
        engine::platform::KeyValueStore disk;
        return disk.Open(path) ? disk.GetString(Saving::kStoreKey) : std::string();
    };
    const std::string before = onDisk();

    engine::core::LogCapture log;
    GamePause::Instance->Show();
    ASSERT_TRUE(GamePause::Instance->paused());
    GamePause::Instance->Resume();
    // Flushed before counting, so a save still waiting to be written is not overlooked.
    Saving::Flush();
    EXPECT_EQ(log.Count("GAME HAS BEEN SAVED"), 0u) << "nothing changed";

    RunFor(0.5);
    GamePause::Instance->Show();
    GamePause::ChangeSound();
    EXPECT_EQ(onDisk(), before) << "saved when the pause ends, not at every tap";
    GamePause::Instance->Resume();
    // The tap alone left the file as it was; resuming writes it. The next check makes sure that
    // the file and the main store then agree.
    EXPECT_NE(onDisk(), before);
    EXPECT_EQ(onDisk(), store.GetString(Saving::kStoreKey));
    // The main store outlives this test. It is closed before its folder is removed and emptied so
    // that later tests do not meet these settings.
    store.Close();
    store.DeleteAll();
    std::filesystem::remove_all(dir);
}

TEST_F(AfterRun, TheToggleWritesTheSettingAndRedrawsAtOnce) {
    LoadHill(Hill{});
    // Set before the toggles are used, because without the higher shader level the MSAA button is
    // hidden, as checked further down.
    engine::platform::Screen::shaderLevel3 = true;
    // What each toggle changes at once, read where the ride uses it.
    const struct {
        void (*change)();
        const char* key;
        const char* box;
        bool (*applied)();
    } cases[] = {{GamePause::ChangeSound, "snd", "checkboxSoundIngame",
                  [] { return engine::audio::AudioListener::volume() > 0; }},
                 {GamePause::ChangeMusic, "msc", "checkboxMusicIngame",
                  [] { return game::audio::MusicManager::Instance->enabled(); }},
                 {GamePause::ChangeMSAA, "msaa", "checkboxMSAAIngame",
                  [] { return game::player::CameraManager::Instance->MainCamera->allowMSAA; }}};
    // The sound and music players the start-up scene keeps for the whole game.
    auto* players = engine::core::GameObject::Create("players");
    // The rows for sound and music read their effect from these players, so both must exist before
    // the loop runs.
    players->AddComponent<game::audio::AudioManager>();
    players->AddComponent<game::audio::MusicManager>();
    ASSERT_NE(game::player::CameraManager::Instance, nullptr);
    for (const auto& c : cases) {
        const std::string before = Saving::getData(P::settings, c.key);
        // Toggled twice, so the test works from either starting value: the first change must flip
        // the setting, the second must bring it back, and each time the effect has to agree with
        // the stored value.
        c.change();
        const std::string after = Saving::getData(P::settings, c.key);
        EXPECT_NE(after, before) << c.key;
        EXPECT_EQ(c.applied(), after == "1") << c.key;
        auto* box = screens::Element(UIManager::inGamePause, c.box);
        ASSERT_NE(box, nullptr);
        // Nothing asks for a redraw in between, so the mark shows that the toggle updated its own
        // checkbox.
        EXPECT_EQ(box->FindChild("mark")->activeSelf(), after == "1") << c.key;
        c.change();
        EXPECT_EQ(Saving::getData(P::settings, c.key), before) << c.key;
        EXPECT_EQ(c.applied(), before == "1") << c.key;
    }
    // The steering scheme swaps between the two; before the player chose one the switch reads
    // the buttons the run steers with, and a tap chooses the tilt.
    using game::player::ControlManager;
    const struct {
        int scheme;
        const char* reads;
        int next;
    } schemes[] = {{1, "Buttons", 2}, {2, "Tilt", 1}, {0, "Buttons", 2}};
    auto* steering = screens::Element(UIManager::inGamePause, "img_controlIngame");
    ASSERT_NE(steering, nullptr);
    for (const auto& s : schemes) {
        ControlManager::Instance->SetControl(s.scheme);
        // SetControl is not one of the pause's toggles, so the switch is redrawn by hand before
        // its text is read.
        GamePause::UpdateToggles();
        EXPECT_EQ(steering->FindChild("state")->GetComponent<engine::ui::Text>()->text(), s.reads)
            << s.scheme;
        GamePause::ChangeControl();
        // Checked in both places: the value the ride steers by and the one stored for the next
        // start must not drift apart.
        EXPECT_EQ(ControlManager::ControlSystem, s.next) << s.scheme;
        EXPECT_EQ(Saving::getData(P::settings, "cntrl"), std::to_string(s.next)) << s.scheme;
    }
    // A context without the higher shader level: the quality stays and says so.
    engine::platform::Screen::shaderLevel3 = false;
    const std::string quality = Saving::getData(P::settings, "qlty");
    // The refused change must leave the stored value alone and switch on the notice instead.
    GamePause::ChangeQuality();
    EXPECT_EQ(Saving::getData(P::settings, "qlty"), quality);
    EXPECT_TRUE(screens::IsActive(UIManager::inGamePause, "anim_qualChangeIngame"));
    GamePause::UpdateToggles();
    EXPECT_FALSE(screens::IsActive(UIManager::inGamePause, "but_msaaIngame"));
    // Needed again, since the step below would be refused without it; it also leaves the static
    // flag as the earlier part of the test had it.
    engine::platform::Screen::shaderLevel3 = true;
    // Put at the highest step directly, so a single change is enough to show the wrap to 0.
    Saving::setData(P::settings, "qlty", "2");
    GamePause::ChangeQuality();
    EXPECT_EQ(Saving::getData(P::settings, "qlty"), "0") << "2 steps round to 0";
}

}  // namespace
}  // namespace ride_test
