#pragma once
// RestoreManager: which track objects the run has changed (collected, broken, triggered, set
// moving), per kind and in order, with a mark at the last checkpoint, so that a restart from
// that checkpoint puts back exactly the objects changed after it. Holds references only.
#include "engine/core/component.h"

namespace game::level {

// A track object that a run can change and a restart can put back to its state at level start.
class Restorable : public engine::core::Behaviour {
  public:
    virtual void Restore() = 0;
};

class RestoreManager {
  public:
    // In the order in which Restore puts them back.
    enum class Kind {
        breakObjects,
        itemCoins,
        itemHearts,
        itemTimes,
        itemSpeeds,
        itemCrystals,
        itemBooms,
        itemEnergies,
        trapIces,
        dynamicMoves,
        carMoves
    };
    static constexpr int kKinds = 11;

    static void Add(Kind kind, Restorable* object);
    static void Mark();
    static void Restore();
    static void Remove();
    static void Restart();

    static size_t Count(Kind kind);
    static size_t MarkOf(Kind kind);
};

}  // namespace game::level
