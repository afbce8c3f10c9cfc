#pragma once
// AudioManager: the game's short sounds. Interface, pickup, purchase and ability sounds are
// plain one-shots on `sound`, which keeps playing while the listener is paused (the pause
// screen's own clicks); breaking objects, traps, cars and voices are one-shots on a ring of
// positional players, each moved to the object first. Clip lists are indexed by sound id as
// the callers know them; an id without a clip plays nothing. One per process: `Instance`.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

#include <memory>
#include <vector>

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio

namespace game::audio {

using Clips = std::vector<std::shared_ptr<engine::audio::AudioClip>>;

class AudioManager : public engine::core::Behaviour {
  public:
    enum class breakID {
        campfire,
        fence,
        rock,
        tree,
        bark,
        barrel,
        box,
        ice,
        pipe,
        snow,
        trap,
        crystal
    };

    static inline AudioManager* Instance = nullptr;
    static constexpr int kPoolSize = 8;

    explicit AudioManager(int poolSize = kPoolSize) : poolSize_(poolSize) {}

    engine::audio::AudioSource* sound = nullptr;
    std::vector<engine::audio::AudioSource*> sounds;
    int soundID = 0;
    Clips uiSelectionClip, breakSoundClip, genericSoundClip, itemClip, specificClip, voiceClip,
        equipClip, buyClip;

    // The template of a positional player, for objects that play their own clips under them.
    const engine::core::Prefab& AudioObject() const { return audioObject; }

    void PlayUI(int id);
    void PlayGenericSound(int id);
    void PlayItemSound(int id);
    void PlayEquipSound(int id);
    void PlayBuySound(int id);
    void PlayBreakSound(breakID id, engine::core::Transform& trans);
    void PlaySpecificSound(int id, engine::core::Transform& trans);
    void PlayVoiceSound(engine::core::Transform& trans);
    void IncreaseSndID();
    void setSound(bool value);  // the listener's master volume: 1 or 0

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void PlayPlain(const Clips& list, int id);
    void PlayAt(const Clips& list, int id, engine::core::Transform& trans);

    int poolSize_;
    engine::core::Prefab audioObject;
};

}  // namespace game::audio
