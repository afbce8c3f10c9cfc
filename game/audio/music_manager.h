#pragma once
// MusicManager: the music, on two alternating plain players that ignore the master volume (so
// switching sounds off leaves the music on). Tracks are drawn at random without repeats until
// their range is used up; the next track starts 7 s before the current one ends, and a change
// of music type fades the current track out by 0.02 per physics step. Track 0 is the lobby's,
// 1-15 the levels' (6 also the training's). One per process: `Instance`; the used marks are
// class-wide and last as long as the game runs. The draws come from the music's own random
// source, not the game's: when a track ends follows the sound card's clock, and whether music
// plays at all is a setting, so a draw from the game's source would make the rest of a ride
// differ between a silent run, a replay and a run with music.
#include "engine/core/component.h"

#include <array>
#include <memory>
#include <vector>

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace game::audio {

class MusicManager : public engine::core::Behaviour {
  public:
    static inline MusicManager* Instance = nullptr;

    engine::audio::AudioSource* music1 = nullptr;
    engine::audio::AudioSource* music2 = nullptr;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> musicList;

    static inline std::array<bool, 16> isUsedMusic{};
    static constexpr std::array<int, 3> rangeMusicTypes{0, 1, 16};
    static constexpr float changeVolumeRange = 0.02f;
    static constexpr float kOverlap = 7.0f;  // seconds the next track overlaps the current
    static inline int currentTrackID = 0;
    static inline int rangeMin = 0;
    static inline int rangeMax = 1;

    float nextTrackTime = 0;
    bool isMusic = false;  // music1 is the current player
    bool changeMusic = false;

    void ChangeMusic(int type);  // 0 lobby, 1 levels
    void updateMusicID(int type);
    void PlayMusic();
    void PlayTrainMusic();
    void setMusic(bool value);

    engine::audio::AudioSource* current() const { return isMusic ? music1 : music2; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};

}  // namespace game::audio
