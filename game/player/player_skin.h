#pragma once
// The player's look. PlayerSkinUpdate builds the chosen sledge and animal (with their colours)
// from the player record, shows the carried details' objects, places sledge and animal for the
// game, lobby and garage views, hides them when needed and makes them blink during the grace
// period after a rewind. PlayerIdleAnimation gives the animal its random idle moves.
#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace engine::anim {
class Animator;
}
namespace engine::render {
class Material;
class MeshRenderer;
}  // namespace engine::render

namespace game::player {

class PlayerSkinUpdate : public engine::core::Behaviour {
  public:
    static inline PlayerSkinUpdate* Instance = nullptr;

    engine::core::Transform* sledgeTransform = nullptr;  // the sledge's holder
    engine::core::Transform* animalTransform = nullptr;  // the animal's holder
    engine::core::GameObject* sledge = nullptr;          // the built sledge model
    engine::core::GameObject* animal = nullptr;          // the built animal model
    engine::anim::Animator* animSledge = nullptr;
    glm::vec3 unhidePos{0.0f};
    bool saveModeRepeat = false;
    std::array<std::vector<engine::core::GameObject*>, 10> equip_objects;

    // The sledge and animal the record chose (`skin`.`sledgeID`, `animalID`, each model's colour
    // digit in `sledgeSkins`, `animalSkins`), built; returns the sledge's choice.
    struct Chosen {
        int sledgeID = 0, sledgeSkin = 0;
    };
    Chosen UpdateFromRecord();
    void UpdateSledge(int sledgeID, int sledgeSkin);
    void UpdateAnimal(int animalID, int animalSkin);
    void EquipItems();
    void EquipItem(int detail);
    void UnequipItem(int detail);
    void InsertBreakEquipItems(engine::core::Transform* parent);
    void SaveMode(bool on);
    void HideSledge();
    void UnhideSledge();
    void HideAnimal();
    void UnhideAnimal();
    // The garage's tabs: the sledge out of view (15 m below) while the animals are chosen.
    void HideSledgeMenu();
    void UnhideSledgeMenu();
    void SetGamePlayerPos(int sledgeID);
    void SetLobbyPlayerPos();
    void SetMenuPlayerPos();
    // The broken copy of the current sledge, spawned under parent.
    engine::core::GameObject* SpawnBrokenSledge(engine::core::Transform* parent, int sledgeID,
                                                int colour);

    bool blinkMaterialShown() const { return blinkOn_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    void BlinkTick();
    void SetBlink(bool on);
    int sledgeID_ = 0;
    std::array<engine::core::GameObject*, 10> gadgets_{};  // each detail's gadget on the sledge
    bool blinkOn_ = false;
    std::map<engine::render::MeshRenderer*, std::shared_ptr<engine::render::Material>>
        normalMaterials_;
};

// Where the rider's head is on the broken copy: views that follow a crash look at it.
class PlayerHeadBreak : public engine::core::Behaviour {
  public:
    engine::core::Transform& getHeadPos() { return transform(); }
};

class PlayerIdleAnimation : public engine::core::Behaviour {
  public:
    engine::anim::Animator* anim = nullptr;
    void Start() override;
};

}  // namespace game::player
