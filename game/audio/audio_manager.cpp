/*
 * Plays short sounds by looking up a clip by id in one of several lists. Plain sounds go through
 * PlayPlain to one player on the manager itself; sounds with a place go through PlayAt, which
 * takes the next player of a ring, moves it to the object and plays there. Awake has to run before
 * any of them, since it creates the players and fills the lists.
 */
#include "game/audio/audio_manager.h"

#include "content/audio/sound_catalogue.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/audio/sound_settings.h"

#include <array>

namespace game::audio {

using content::audio::SoundCatalogue;
using engine::audio::AudioSource;
using engine::core::GameObject;

namespace {

const engine::core::OnReset reset([] { AudioManager::Instance = nullptr; });

// A run of consecutive clip ids. The rows below stand in the order of breakID, which is their
// index: rock is 2, its row {4, 3} covers clips 4, 5 and 6, and the next row starts at 7.
struct ClipRange {
    int first, count;
};
// breakSoundClip ids by breakID.
constexpr std::array<ClipRange, 12> kBreakClips{{{0, 1},
                                                 {1, 3},
                                                 {4, 3},
                                                 {7, 3},
                                                 {10, 2},
                                                 {12, 3},
                                                 {15, 2},
                                                 {17, 2},
                                                 {19, 1},
                                                 {20, 3},
                                                 {23, 3},
                                                 {26, 1}}};

// Heard clearly along a stretch of track, gone a few objects further on.
GameObject* MakePositionalPlayer(engine::core::Transform* parent) {
    GameObject* o = GameObject::Create("audioObject", parent);
    auto* s = o->AddComponent<AudioSource>();
    s->SetSpatialBlend(1.0f);
    s->SetRolloff(engine::audio::AudioRolloff::Linear);
    s->SetDistances(3.0f, 60.0f);
    return o;
}

// Besides the bounds this rejects an empty slot in the list, so callers can pass any id.
bool Valid(const Clips& list, int id) {
    return id >= 0 && id < int(list.size()) && list[id];
}

}  // namespace

void AudioManager::Awake() {
    Instance = this;
    // The function itself serves as the template, so players made from AudioObject() have the same
    // settings as those of the ring.
    audioObject = MakePositionalPlayer;
    sound = gameObject().AddComponent<AudioSource>();
    sound->SetIgnoreListenerPause(true);
    for (int i = 0; i < poolSize_; ++i)
        sounds.push_back(MakePositionalPlayer(&transform())->GetComponent<AudioSource>());

    uiSelectionClip = SoundCatalogue::List("uiSelectionClip");
    breakSoundClip = SoundCatalogue::List("breakSoundClip");
    genericSoundClip = SoundCatalogue::List("genericSoundClip");
    itemClip = SoundCatalogue::List("itemClip");
    specificClip = SoundCatalogue::List("specificClip");
    voiceClip = SoundCatalogue::List("voiceClip");
    equipClip = SoundCatalogue::List("equipClip");
    buyClip = SoundCatalogue::List("buyClip");
}

void AudioManager::Start() {
    setSound(SoundSettingOn("snd"));
}

void AudioManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AudioManager::PlayPlain(const Clips& list, int id) {
    if (Valid(list, id)) sound->PlayOneShot(list[id]);
}

void AudioManager::PlayUI(int id) {
    PlayPlain(uiSelectionClip, id);
}
void AudioManager::PlayGenericSound(int id) {
    PlayPlain(genericSoundClip, id);
}
void AudioManager::PlayItemSound(int id) {
    PlayPlain(itemClip, id);
}
void AudioManager::PlayEquipSound(int id) {
    PlayPlain(equipClip, id);
}
void AudioManager::PlayBuySound(int id) {
    PlayPlain(buyClip, id);
}

// The ring moves on even when the id has no clip. With eight players the ninth call returns to the
// first and moves it, along with anything still sounding on it. An empty ring plays nothing.
void AudioManager::PlayAt(const Clips& list, int id, engine::core::Transform& trans) {
    if (!sounds.empty()) {
        AudioSource* player = sounds[size_t(soundID)];
        player->transform().SetPositionAndRotation(trans.position(), trans.rotation());
        if (Valid(list, id)) player->PlayOneShot(list[id]);
    }
    IncreaseSndID();
}

void AudioManager::PlayBreakSound(breakID id, engine::core::Transform& trans) {
    const int index = static_cast<int>(id);
    int clip = -1;  // an id outside the table plays nothing
    if (index >= 0 && index < int(kBreakClips.size())) {
        const ClipRange r = kBreakClips[size_t(index)];
        // The upper bound is exclusive: tree, with {7, 3}, draws from 7 to 9.
        clip = engine::core::Random::Range(r.first, r.first + r.count);
    }
    PlayAt(breakSoundClip, clip, trans);
}

void AudioManager::PlaySpecificSound(int id, engine::core::Transform& trans) {
    PlayAt(specificClip, id, trans);
}

void AudioManager::PlayVoiceSound(engine::core::Transform& trans) {
    // With no voices loaded the drawn id is still harmless, because Valid rejects every id for an
    // empty list.
    PlayAt(voiceClip, engine::core::Random::Range(0, int(voiceClip.size())), trans);
}

void AudioManager::IncreaseSndID() {
    // After player 7 comes 0. The test for an empty ring avoids a division by zero.
    soundID = sounds.empty() ? 0 : (soundID + 1) % int(sounds.size());
}

void AudioManager::setSound(bool value) {
    // This acts on the listener, not on the players, so sources that ignore the listener's volume,
    // such as the music, stay audible.
    engine::audio::AudioListener::SetVolume(value ? 1.0f : 0.0f);
}

}  // namespace game::audio
