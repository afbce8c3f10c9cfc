#pragma once
// Lives of a run. LivesManager keeps the counts in the player record (`player`.`lives` and the
// capacity `livesBUY`), reloading them before each change; nothing here saves the record.

namespace game::economy {

struct LivesManager {
    static inline int lives = 0;
    static inline int livesBUY = 0;
    static inline int livesMAX = 0;

    static void Prepare();  // livesMAX from the balance table, counts from the record
    static void UpdateLives();
    static void UpdateLivesBUY();
    static void DeductLive();
    static void IncreaseLive();
    static void RestoreLives();
    static void SetLive();
};

}  // namespace game::economy
