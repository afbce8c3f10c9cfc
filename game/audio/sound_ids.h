#pragma once
// Sound ids: indexes into AudioManager's clip lists, in the order the sound catalogue builds
// each list. A sound with variants has consecutive ids from its first one; callers pick a
// variant with Random::Range(first, first + count). Voices are picked by the manager itself,
// breaking sounds by AudioManager::breakID.
namespace game::audio {

struct UISound {  // PlayUI
    static constexpr int kSelect = 0, kBack = 1, kConfirm = 2;
};

struct ItemSound {                       // PlayItemSound
    static constexpr int kVariants = 3;  // of coin, speed, time and check
    static constexpr int kCoin = 0, kSpeed = 3, kTime = 6, kCheck = 9;
    static constexpr int kCheckpoint = 12, kBomb = 13, kEnergy = 14, kHeart = 15, kTeleport = 16;
};

struct GenericSound {  // PlayGenericSound
    static constexpr int kTimeUp = 0, kCrystal = 1, kTick = 2;
};

struct EquipSound {  // PlayEquipSound
    static constexpr int kSpring = 0, kRocket = 1, kMagnet = 4;
    static constexpr int kShockwave = 2;  // two variants
};

struct BuySound {  // PlayBuySound
    static constexpr int kPieces = 0, kEquip = 1, kRefused = 2, kGemsAdded = 3, kGemsPaid = 4,
                         kGiftsAdded = 5, kGiftsPaid = 6, kAttention = 7, kSelected = 8;
};

struct SpecificSound {                 // PlaySpecificSound
    static constexpr int kSpikes = 0;  // two variants
    static constexpr int kHorn = 2;
};

}  // namespace game::audio
