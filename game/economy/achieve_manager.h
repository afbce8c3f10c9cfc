#pragma once
// AchieveManager: the fifteen achievements, earned from what the player record already holds
// (stars, the statistics, colours bought, the equipment, the credits). Their status is one
// character each in the stored setting `achieveData` beside the player record: "0" not earned,
// "1" earned and waiting for the game services' confirmation, "2" confirmed. A status only
// rises. An earned achievement is reported at once and again at every sign-in and every lobby
// preparation until the services confirm it, so one earned while offline reaches the services
// at the first sign-in, and exactly once confirmed.
#include <array>
#include <string>

namespace game::economy {

struct AchieveManager {
    static constexpr int kCount = 15;
    static constexpr const char* kStoreKey = "achieveData";
    static const std::array<const char*, kCount> kIds;  // the game services' names

    static inline std::string achieveData;

    // Reads the status from the store (creating it as fifteen "0" when missing or damaged).
    static void Prepare();
    static const std::string& AchieveData() { return achieveData; }
    // Whether achievement id's condition holds in the player record.
    static bool Condition(int id);
    static void UpdateAchievement(int id);
    static void UpdateAchievements();
    static void UpdateAchievementsLogin();
    static void SuccessPreport(int id);
    static void SaveAchievementsStatus();
};

}  // namespace game::economy
