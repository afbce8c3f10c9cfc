#pragma once
// GameInfo: the chosen level as numbers, read from the in-game record when a level scene has
// loaded and when a run restarts from the start. In-game `lvl` is five digits (travel number,
// map position, part) or "n" for a cup; `gameData` is the mode digit and the difficulty digit.
#include "engine/core/component.h"

#include <map>
#include <memory>
#include <string>

namespace engine::ui {
struct Sprite;
}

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

    // The pictures that show the chosen level: a level scene's screen by travel number, a cup's
    // screen, a mode's picture (of the current mode, or by type 0..3) and the stars (0 filled,
    // 1 not earned). Each is drawn once and kept.
    using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;
    static SpritePtr GetSprLvlScreen(int lvlNum);
    static SpritePtr GetSprCupScreen(int cupNum);
    static SpritePtr GetSprGameType();
    static SpritePtr GetSprGameType(int typeID);
    static SpritePtr GetSprStar(int starID);
    static inline std::map<int, SpritePtr> gameLvlScreens, gameCupScreens;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game::level
