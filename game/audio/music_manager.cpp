/*
 * Chooses and plays music tracks on two players, of which isMusic marks the current one.
 * updateMusicID picks a track in advance, and PlayMusic marks it as used, starts it on the other
 * player and picks its successor. FixedUpdate calls PlayMusic when the current track nears its end
 * or when a requested change has faded it out.
 */
#include "game/audio/music_manager.h"

#include "content/audio/sound_catalogue.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/audio/sound_settings.h"

#include <random>

namespace game::audio {

using engine::audio::AudioSource;

namespace {

// The shuffle's own source (see the header), seeded anew each session so the tracks come in
// another order each time the game starts.
std::minstd_rand& Shuffle() {
    static std::minstd_rand source(std::random_device{}());
    return source;
}

// The upper bound is exclusive: 1 and 16 give 1 to 15, and the lobby's 0 and 1 give 0.
int DrawTrack(int min, int max) {
    if (max <= min) return min;
    return min + int(Shuffle()() % unsigned(max - min));
}

const engine::core::OnReset reset([] {
    MusicManager::Instance = nullptr;
    MusicManager::isUsedMusic.fill(false);
    MusicManager::currentTrackID = 0;
    MusicManager::rangeMin = 0;
    MusicManager::rangeMax = 1;
});

AudioSource* MakePlayer(engine::core::GameObject& owner) {
    auto* s = owner.AddComponent<AudioSource>();
    s->SetIgnoreListenerVolume(true);
    return s;
}

}  // namespace

void MusicManager::Awake() {
    Instance = this;
    music1 = MakePlayer(gameObject());
    music2 = MakePlayer(gameObject());
    musicList = content::audio::SoundCatalogue::List("musicList");
}

void MusicManager::Start() {
    setMusic(SoundSettingOn("msc"));
}

void MusicManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MusicManager::updateMusicID(int type) {
    // Three bounds make two types, so type 2 is refused and the earlier choice stands.
    if (type < 0 || type + 1 >= int(rangeMusicTypes.size())) {
        engine::core::log::Warn("MusicManager: no music type {}", type);
        return;
    }
    rangeMin = rangeMusicTypes[size_t(type)];
    rangeMax = rangeMusicTypes[size_t(type) + 1];
    // Three random tries come first, then the lowest unused id. When the whole range is used its
    // marks are cleared, and the new draw may repeat the last track.
    for (int draw = 0; draw < 3; ++draw) {
        currentTrackID = DrawTrack(rangeMin, rangeMax);
        if (!isUsedMusic[size_t(currentTrackID)]) return;
    }
    for (int id = rangeMin; id < rangeMax; ++id)
        if (!isUsedMusic[size_t(id)]) {
            currentTrackID = id;
            return;
        }
    for (int id = rangeMin; id < rangeMax; ++id) isUsedMusic[size_t(id)] = false;
    currentTrackID = DrawTrack(rangeMin, rangeMax);
}

void MusicManager::PlayMusic() {
    isUsedMusic[size_t(currentTrackID)] = true;
    // Switching players first lets the old track play out its last seconds under the new one.
    isMusic = !isMusic;
    AudioSource* player = current();
    const auto& clip =
        currentTrackID < int(musicList.size()) ? musicList[size_t(currentTrackID)] : nullptr;
    player->SetClip(clip);
    player->Play();
    // A clip of 120 s hands over at 113 s.
    nextTrackTime = clip ? clip->length() - kOverlap : 0.0f;
    updateMusicID(1);
}

void MusicManager::FixedUpdate() {
    if (current()->time() > nextTrackTime) PlayMusic();
    if (!changeMusic) return;
    AudioSource* player = current();
    // From full volume the fade takes about 50 steps. The stopped player then gets its volume back
    // for its next turn.
    player->SetVolume(player->volume() - changeVolumeRange);
    if (player->volume() <= 0) {
        changeMusic = false;
        player->Stop();
        player->SetVolume(1.0f);
        PlayMusic();
    }
}

void MusicManager::ChangeMusic(int type) {
    changeMusic = true;
    updateMusicID(type);
}

void MusicManager::PlayTrainMusic() {
    // Set directly, past the used marks and the range.
    currentTrackID = 6;
    changeMusic = true;
}

void MusicManager::setMusic(bool value) {
    for (AudioSource* player : {music1, music2}) {
        player->SetVolume(value ? 1.0f : 0.0f);
        if (value)
            player->UnPause();
        else
            player->Pause();
    }
    // The component is switched along with its players: at volume 0, FixedUpdate would take a
    // pending change as already faded out and start a track at full volume.
    SetEnabled(value);
}

}  // namespace game::audio
