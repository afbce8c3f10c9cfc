#pragma once
// What a placed object is, for the game components that take it over: the kind and look from
// the level file, the break sound a breakable plays and the scene's restore count. Pure data;
// the object's name already says which game component belongs on it.
#include "content/levels/level_definition.h"
#include "engine/core/component.h"

#include <string>

namespace content::levels {

class LevelObject : public engine::core::Component {
  public:
    LevelObject(ObjectKind kind, std::string model, std::string breakID, int restoreCount)
        : kind(kind),
          model(std::move(model)),
          breakID(std::move(breakID)),
          restoreCount(restoreCount) {}

    ObjectKind kind;
    std::string model;
    std::string breakID;  // "fence", "rock", ... for breakables, rolling objects and crystals
    int restoreCount;
};

}  // namespace content::levels
