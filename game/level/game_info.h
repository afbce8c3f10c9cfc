#pragma once
// GameInfo: the chosen level as numbers, read from the in-game record when a level scene has
// loaded and when a run restarts from the start. In-game `lvl` is five digits (travel number,
// map position, part) or "n" for a cup; `gameData` is the mode digit and the difficulty digit.
#include "engine/core/component.h"

#include <string>

namespace game::level {

class GameInfo : public engine::core::Behaviour {
  public:
    static inline GameInfo* Instance = nullptr;
    static inline std::string gameData;
    static inline int type = 0, difficult = 1, lvlNo = 0, lvl = 1, part = 0;
    static inline bool isCup = false;
    static inline int Best_rec = 0, Total_rec = 0;

    static void UpdateInfo();
    static int Type() { return type; }
    static int Difficult() { return difficult; }
    static int Lvl() { return lvl; }
    static int LvlNo() { return lvlNo; }
    static int Part() { return part; }
    static bool IsCup() { return isCup; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::level
