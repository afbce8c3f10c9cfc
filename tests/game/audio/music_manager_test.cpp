/*
 * Checks which track the music manager picks, how it passes from one player to the other, and how
 * it obeys the music switch. The track choice sits in statics, currentTrackID and the isUsedMusic
 * flags, so the tests set and read them directly beside the component from MakeMusic. PlayMusic
 * starts the track in currentTrackID and at once picks the one to follow. Steps and RunFrames then
 * move time on, so that overlaps and fades can be seen on music1 and music2.
 */
#include "engine/audio/audio_listener.h"
#include "engine/core/random.h"
#include "tests/game/audio/audio_fixture.h"

#include <functional>
#include <set>

using game::audio::MusicManager;

namespace game_audio_test {
namespace {

// The range is half open: MarkUsed(1, 15) flags tracks 1 to 14 and leaves 15 free.
void MarkUsed(int from, int to) {
    for (int i = from; i < to; ++i) MusicManager::isUsedMusic[size_t(i)] = true;
}

TEST_F(AudioGameTest, TheLobbyAlwaysGetsTrackZero) {
    MusicManager* m = MakeMusic();
    // Track 0 must be chosen whether or not its used flag is set, so both states are tried.
    for (bool zeroUsed : {false, true}) {
        MusicManager::isUsedMusic[0] = zeroUsed;
        m->ChangeMusic(0);
        EXPECT_EQ(MusicManager::currentTrackID, 0);
        EXPECT_TRUE(m->changeMusic);
    }
    m->PlayMusic();  // after the lobby track, the levels' range
    EXPECT_GE(MusicManager::currentTrackID, 1);
    EXPECT_LT(MusicManager::currentTrackID, 16);
}

TEST_F(AudioGameTest, LevelTracksDoNotRepeatUntilAllHavePlayed) {
    MusicManager* m = MakeMusic();
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        engine::core::Random::InitState(seed);
        MusicManager::isUsedMusic.fill(false);
        // Track 15 is the one level track left, so the pick must be the same for each seed.
        MarkUsed(1, 15);
        m->updateMusicID(1);
        EXPECT_EQ(MusicManager::currentTrackID, 15) << "seed " << seed;
    }

    MusicManager::isUsedMusic.fill(false);
    MusicManager::isUsedMusic[0] = true;
    // With tracks 1 to 15 all used, the next pick has to clear their flags first. The track just
    // picked reads as unused too, because picking does not set its flag.
    MarkUsed(1, 16);
    m->updateMusicID(1);
    EXPECT_GE(MusicManager::currentTrackID, 1);
    EXPECT_TRUE(MusicManager::isUsedMusic[0]) << "only the level range is cleared";
    for (int i = 1; i < 16; ++i) EXPECT_FALSE(MusicManager::isUsedMusic[size_t(i)]) << i;

    std::set<int> played;
    // Each pass notes the waiting track before PlayMusic starts it and picks another. Fifteen
    // passes giving fifteen different numbers means that no track came twice.
    for (int i = 0; i < 15; ++i) {
        played.insert(MusicManager::currentTrackID);
        m->PlayMusic();
    }
    EXPECT_EQ(played.size(), 15u);
}

TEST_F(AudioGameTest, TheNextTrackOverlapsTheLastSevenSeconds) {
    MusicManager* m = MakeMusic();
    MusicManager::currentTrackID = 3;
    m->PlayMusic();
    EXPECT_TRUE(m->isMusic);
    EXPECT_FLOAT_EQ(m->nextTrackTime, 2.0f);
    // Read after PlayMusic, so this is the track that follows, no longer the 3 set above.
    const int next = MusicManager::currentTrackID;
    Steps(1);
    EXPECT_FALSE(m->music2->isPlaying());
    // The hand-over depends on the position within the clip, so moving it past the 2.0 mark stands
    // for the waiting time.
    m->music1->SetTime(2.2f);
    Steps(1);
    // isMusic is true while music1 leads and turns false once music2 has taken over.
    EXPECT_FALSE(m->isMusic);
    EXPECT_EQ(m->music2->clip(), m->musicList[size_t(next)]);
    EXPECT_TRUE(m->music1->isPlaying()) << "the old track plays out under the new one";
    EXPECT_TRUE(m->music2->isPlaying());
}

TEST_F(AudioGameTest, AChangeOfTypeFadesOutThenStartsTheChosenTrack) {
    MusicManager* m = MakeMusic();
    MusicManager::currentTrackID = 4;
    m->PlayMusic();
    m->ChangeMusic(0);
    // Ten steps of 0.02 take the volume from 1.0 to 0.8, and changeMusic stays set while the fade
    // runs.
    Steps(10);
    EXPECT_NEAR(m->music1->volume(), 0.8f, 1e-4f);
    EXPECT_TRUE(m->changeMusic);
    Steps(41);  // 0.02 per step: gone after 50 steps
    EXPECT_FALSE(m->changeMusic);
    EXPECT_FALSE(m->music1->isPlaying());
    // The stopped player gets its full volume back, or its next track would start silent.
    EXPECT_FLOAT_EQ(m->music1->volume(), 1.0f);
    EXPECT_EQ(m->music2->clip(), m->musicList[0]);
    EXPECT_TRUE(m->music2->isPlaying());
}

TEST_F(AudioGameTest, TrainingPlaysTrackSixAfterTheFade) {
    MusicManager* m = MakeMusic();
    m->PlayTrainMusic();
    // Enough for the 50-step fade and the start of the new track.
    Steps(52);
    EXPECT_EQ(m->current()->clip(), m->musicList[6]);
    EXPECT_TRUE(MusicManager::isUsedMusic[6]);
}

TEST_F(AudioGameTest, MusicOffHoldsBothPlayersAndTheTrackChoice) {
    MusicManager* m = MakeMusic();
    MusicManager::currentTrackID = 2;
    m->PlayMusic();
    m->setMusic(false);
    EXPECT_FALSE(m->enabled());
    EXPECT_FALSE(m->music1->isPlaying());
    EXPECT_EQ(m->music1->volume(), 0.0f);
    // Moves the position on as in the overlap test, where a running manager would switch players.
    m->music1->SetTime(5.0f);
    RunFrames(3, 0.1);
    EXPECT_TRUE(m->isMusic) << "no track change while the music is off";
    m->setMusic(true);
    EXPECT_TRUE(m->music1->isPlaying());
    EXPECT_EQ(m->music2->volume(), 1.0f);
}

// The ride's random draws are the same whatever the music does: a track that ends (on the
// sound card's clock), a change of music type, music switched off.
TEST_F(AudioGameTest, TheMusicTakesNothingFromTheGamesRandomSource) {
    MusicManager* m = MakeMusic();
    // Reseeds, runs the music action, then draws five numbers. A single draw taken by the music
    // would shift the sequence and show up against the quiet run.
    auto drawsAfter = [](const std::function<void()>& music) {
        engine::core::Random::InitState(7);
        music();
        std::vector<int> draws;
        for (int i = 0; i < 5; ++i) draws.push_back(engine::core::Random::Range(0, 1000));
        return draws;
    };
    const std::vector<int> quiet = drawsAfter([] {});
    struct Case {
        const char* what;
        std::function<void()> music;
    };
    // The cases share one manager and run in order, so each starts from the state the one before
    // left behind.
    const Case cases[] = {
        {"a new track", [m] { m->PlayMusic(); }},
        {"a type change faded through",
         [m] {
             m->ChangeMusic(1);
             Steps(60);
         }},
        {"music off then on",
         [m] {
             m->setMusic(false);
             m->setMusic(true);
             m->PlayMusic();
         }},
    };
    for (const Case& c : cases) EXPECT_EQ(drawsAfter(c.music), quiet) << c.what;
}

TEST_F(AudioGameTest, SoundOffLeavesTheMusicPlaying) {
    game::audio::AudioManager* a = MakeAudio();
    MusicManager* m = MakeMusic();
    m->PlayMusic();
    a->setSound(false);
    a->PlayUI(0);
    EXPECT_TRUE(m->music1->isPlaying());
    EXPECT_FLOAT_EQ(m->music1->EffectiveGain(), 1.0f);
    EXPECT_FLOAT_EQ(a->sound->EffectiveGain(), 0.0f);
}

TEST_F(AudioGameTest, StoredMusicSettingAppliesAtStart) {
    // Stored before the manager is made, since the test is about the value it finds at its start.
    game::core::Saving::setData(game::core::Saving::Player::settings, "msc", "0");
    MusicManager* m = MakeMusic();
    RunFrames(1);
    EXPECT_FALSE(m->enabled());
    EXPECT_EQ(m->music1->volume(), 0.0f);
}

}  // namespace
}  // namespace game_audio_test
