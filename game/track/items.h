#pragma once
// The eight pickups: what taking each one does. Gifts, energy, speed, time, bombs, crystals and
// cup tickets follow the shared pattern of Pickup; a heart starts hidden and is shown by the
// trigger volume ahead of it only to a player on the last life; a bomb's blast grows for a
// moment and shatters the breakables it reaches, never the player.
#include "game/track/pickup.h"

namespace engine::render {
class Material;
class Mesh;
}  // namespace engine::render

namespace game::track {

class ItemCoin : public Pickup {
  public:
    ItemCoin() : Pickup(level::RestoreManager::Kind::itemCoins) {}

  protected:
    void Take() override;
};

class ItemEnergy : public Pickup {
  public:
    ItemEnergy() : Pickup(level::RestoreManager::Kind::itemEnergies) {}

  protected:
    void Take() override;
};

class ItemHeart : public Pickup {
  public:
    ItemHeart() : Pickup(level::RestoreManager::Kind::itemHearts) {}
    bool isActivated = false;  // shown to the player

    void Show();  // its trigger: shown only with exactly one life left
    void Awake() override;
    void Restore() override;

  protected:
    void Take() override;
    bool Accepts() const override { return isActivated; }
    bool TimedReappearance() const override { return false; }
};

class ItemHeartTrigger : public engine::core::Behaviour {
  public:
    void OnTriggerEnter(engine::physics::Collider& other) override;
};

// Speed and time pickups disappear as a whole object and fly on game time.
class WholePickup : public Pickup {
  public:
    using Pickup::Pickup;

  protected:
    float SpeedLoss(float frameTime) const override { return 20 * frameTime; }
    void HideLook() override;
    void ShowLook() override;
};

class ItemSpeed : public WholePickup {
  public:
    ItemSpeed() : WholePickup(level::RestoreManager::Kind::itemSpeeds) {}

  protected:
    void Take() override;
};

class ItemTime : public WholePickup {
  public:
    ItemTime() : WholePickup(level::RestoreManager::Kind::itemTimes) {}

  protected:
    void Take() override;
};

class ItemBoom : public Pickup {
  public:
    ItemBoom() : Pickup(level::RestoreManager::Kind::itemBooms) {}
    static constexpr float maxBoom = 3, checkBoom = 2.9f;
    float currentBoom = 0, velocityBoom = 0;
    bool isBoom = false;  // the blast is growing
    engine::render::ParticleSystem* prt_boom = nullptr;
    engine::physics::SphereCollider* col_boom = nullptr;

    void Awake() override;
    void Update() override;
    void Restore() override;

  protected:
    void Take() override;
    bool Flies() const override { return !isBoom; }
    float SpeedLoss(float frameTime) const override { return 20 * frameTime; }
};

class ItemCrystal : public Pickup {
  public:
    ItemCrystal() : Pickup(level::RestoreManager::Kind::itemCrystals) {}
    std::shared_ptr<engine::render::Mesh> breakMesh;
    std::shared_ptr<engine::render::Material> breakMaterial;  // its pieces are drawn with it

    void Awake() override;

  protected:
    void Take() override;
    bool TakenBy(const engine::physics::Collider& other) const override;
    bool RestoresPosition() const override { return false; }
    void ShowLook() override;
};

class ItemCupTicket : public Pickup {
  public:
    // The cup tickets have no restore list of their own; the gifts' list puts them back.
    ItemCupTicket() : Pickup(level::RestoreManager::Kind::itemCoins) {}

  protected:
    void Take() override;
    bool TimedReappearance() const override { return false; }
};

}  // namespace game::track
