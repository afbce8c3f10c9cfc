/*
 * Checks which clip AudioManager plays, and on which source. Positional sounds take turns on a
 * ring of sources, with `soundID` naming the next one, while interface sounds go through the
 * single `sound` source. Each generated tone is an object of its own, so a test recognises a clip
 * by its pointer. A positional call moves the ring on, so a test that wants the source must read
 * `sounds[soundID]` before the call.
 */
#include "engine/audio/audio_listener.h"
#include "tests/game/audio/audio_fixture.h"

#include <set>

using engine::core::GameObject;
using game::audio::AudioManager;

namespace game_audio_test {
namespace {

using Break = AudioManager::breakID;

// Compares pointers, not contents. A null or foreign clip gives -1, which lands in the set of
// heard clips and fails the comparison there.
int ClipIndex(const game::audio::Clips& list, const std::shared_ptr<engine::audio::AudioClip>& c) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == c) return int(i);
    return -1;
}

TEST_F(AudioGameTest, BreakSoundsPickFromTheirRange) {
    AudioManager* a = MakeAudio();
    auto& at = GameObject::Create("crate")->transform();
    struct Case {
        Break id;
        std::set<int> clips;
    };
    // Indices into the 27 break tones. The sets must match exactly, so a clip outside the range
    // fails as surely as one never picked.
    const Case cases[] = {{Break::pipe, {19}},         {Break::fence, {1, 2, 3}},
                          {Break::campfire, {0}},      {Break::bark, {10, 11}},
                          {Break::trap, {23, 24, 25}}, {Break::crystal, {26}}};
    for (const Case& c : cases) {
        std::set<int> heard;
        // With three clips drawn evenly, 40 draws miss one of them about once in four million
        // runs.
        for (int i = 0; i < 40; ++i) {
            auto* player = a->sounds[size_t(a->soundID)];
            a->PlayBreakSound(c.id, at);
            heard.insert(ClipIndex(a->breakSoundClip, Last(player)));
        }
        EXPECT_EQ(heard, c.clips) << "breakID " << int(c.id);
    }
}

TEST_F(AudioGameTest, AnIdWithoutAClipPlaysNothingButTheRingStillTurns) {
    AudioManager* a = MakeAudio();
    auto& at = GameObject::Create("thing")->transform();
    a->itemClip.clear();
    a->PlayBreakSound(static_cast<Break>(12), at);
    a->PlaySpecificSound(7, at);
    a->PlayUI(-1);
    a->PlayItemSound(3);  // an empty list
    // Two positional calls move the ring from 0 to 2 even though they play nothing; the interface
    // and item calls do not touch it.
    EXPECT_EQ(a->soundID, 2);
    for (auto* s : a->sounds) EXPECT_TRUE(s->PlayingClips().empty());
    EXPECT_TRUE(a->sound->PlayingClips().empty());
}

TEST_F(AudioGameTest, TheFifthPositionalSoundOnAPoolOfFourReusesTheFirst) {
    AudioManager* a = MakeAudio(4);
    for (int i = 0; i < 5; ++i) {
        auto& at = GameObject::Create("car" + std::to_string(i))->transform();
        at.SetPosition({float(i) * 10, 0, 5});
        a->PlaySpecificSound(2, at);
    }
    // Five sounds on four sources: the ring goes 1, 2, 3, 0, 1, so the fifth, at x = 40, moves
    // source 0 away from x = 0.
    EXPECT_EQ(a->soundID, 1);
    EXPECT_EQ(a->sounds[0]->transform().position(), glm::vec3(40, 0, 5));
    EXPECT_EQ(a->sounds[1]->transform().position(), glm::vec3(10, 0, 5));
    EXPECT_EQ(a->sounds[0]->PlayingClips().size(), 2u);  // the first horn still sounds under it
    // Three more turns go 2, 3, 0 and show the wrap without playing anything.
    a->IncreaseSndID();
    a->IncreaseSndID();
    a->IncreaseSndID();
    EXPECT_EQ(a->soundID, 0);
}

TEST_F(AudioGameTest, VoicesComeFromTheWholeList) {
    AudioManager* a = MakeAudio();
    auto& at = GameObject::Create("child")->transform();
    std::set<int> heard;
    // Five clips need more draws than three: 60 even draws miss one about once in 130,000 runs.
    for (int i = 0; i < 60; ++i) {
        auto* player = a->sounds[size_t(a->soundID)];
        a->PlayVoiceSound(at);
        heard.insert(ClipIndex(a->voiceClip, Last(player)));
    }
    EXPECT_EQ(heard, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(AudioGameTest, PlainSoundsSoundOverThePauseScreen) {
    AudioManager* a = MakeAudio();
    auto& at = GameObject::Create("rock")->transform();
    // Paused before either sound is asked for: the interface sound must play all the same, while
    // the positional one is held.
    engine::audio::AudioListener::SetPause(true);
    a->PlayUI(1);
    a->PlayBreakSound(Break::rock, at);
    EXPECT_EQ(Last(a->sound), a->uiSelectionClip[1]);
    EXPECT_TRUE(a->sound->isPlaying());
    EXPECT_FALSE(a->sounds[0]->isPlaying());
    EXPECT_EQ(a->sounds[0]->spatialBlend(), 1.0f);
}

TEST_F(AudioGameTest, StoredSoundSettingAppliesAtStart) {
    // Written before the manager exists; the frame run after its creation lets its start-up read
    // the setting.
    game::core::Saving::setData(game::core::Saving::Player::settings, "snd", "0");
    AudioManager* a = MakeAudio();
    RunFrames(1);
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0.0f);
    a->setSound(true);
    EXPECT_EQ(engine::audio::AudioListener::volume(), 1.0f);
}

TEST_F(AudioGameTest, AudioObjectBuildsAPositionalPlayer) {
    AudioManager* a = MakeAudio();
    GameObject* car = GameObject::Create("car");
    // The object serves as a template: the copy hangs under the car and so moves with it.
    GameObject* player = engine::core::Instantiate(a->AudioObject(), &car->transform());
    auto* s = player->GetComponent<engine::audio::AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->spatialBlend(), 1.0f);
    EXPECT_EQ(player->transform().parent(), &car->transform());
}

}  // namespace
}  // namespace game_audio_test
