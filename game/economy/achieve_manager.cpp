/*
 * Moves each achievement's character in achieveData from "0" to "1" to "2". UpdateAchievement
 * tests the condition against the player record and marks it earned, Report sends it to the game
 * services, and their confirmation comes back through SuccessPreport. The update methods load the
 * status through Prepare when the string in memory is not valid. Changes stay in memory until
 * SaveAchievementsStatus stores them.
 */
#include "game/economy/achieve_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/game_services.h"
#include "engine/platform/key_value_store.h"
#include "game/core/saving.h"

#include <charconv>

namespace game::economy {

using core::Saving;
using engine::platform::KeyValueStore;
using P = Saving::Player;

// The position is the achievement's id: it also picks the case in Condition and the character in
// the stored status, so reordering this list would attach saved statuses to other achievements.
const std::array<const char*, AchieveManager::kCount> AchieveManager::kIds = {
    "achievement_its_time_to_start",
    "achievement_newcomer",
    "achievement_good_man",
    "achievement_professional",
    "achievement_master",
    "achievement_legend",
    "achievement_im_champion",
    "achievement_destroyer",
    "achievement_i_can_do_it",
    "achievement_full_equipment",
    "achievement_zoo_market",
    "achievement_im_designer",
    "achievement_collection_man",
    "achievement_turn_on_autopilot",
    "achievement_credits"};

namespace {
// An empty string is not Valid, so the next update loads the status again.
engine::core::OnReset g_reset([] { AchieveManager::achieveData.clear(); });

// A counter of the record; anything but plain digits counts as 0 (never earns by accident).
int64_t Count(P section, const char* key) {
    const std::string text = Saving::getData(section, key);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" counts as 0, not 12, and so does a number too
    // large for 64 bits.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool Flag(const char* key) {
    return Saving::getData(P::playerStat, key) == "1";
}

// Cup 1's best distance: between the first "," at or after position 2 and the next one.
bool CupOneRidden() {
    const std::string stat = Saving::getData(P::cupStat, "01");
    // In "00,350,1" the search from position 2 finds the comma there, the next one is at 6, and
    // "350" between them is the distance. With no second comma the rest of the text is taken.
    const size_t from = stat.find(',', 2);
    if (from == std::string::npos) return false;
    const size_t to = stat.find(',', from + 1);
    const std::string best = stat.substr(from + 1, to == std::string::npos ? to : to - from - 1);
    return !best.empty() && best != "0";
}

// Checked before achieveData is indexed by id, since a shorter string would be read past its end.
bool Valid(const std::string& data) {
    return data.size() == AchieveManager::kCount &&
           data.find_first_not_of("012") == std::string::npos;
}

void Report(int id) {
    auto& services = engine::platform::GameServices::Current();
    if (!services.IsSignedIn()) return;  // stays "1" for the next sign-in
    // The answer may come later, so the id is captured by value; without a confirmation the status
    // stays "1" and is reported again.
    services.UnlockAchievement(AchieveManager::kIds[id], [id](bool confirmed) {
        if (confirmed) AchieveManager::SuccessPreport(id);
    });
}
}  // namespace

void AchieveManager::Prepare() {
    KeyValueStore& store = KeyValueStore::Main();
    achieveData = store.GetString(kStoreKey, "");
    if (Valid(achieveData)) return;
    if (!achieveData.empty())
        engine::core::log::Error(
            "Stored {} is '{}', not fifteen 0, 1 or 2: found again from the "
            "record",
            kStoreKey, achieveData);
    // Starting over at "0" loses no achievement whose condition still holds: the next
    // UpdateAchievements earns and reports it again.
    achieveData = std::string(kCount, '0');
    store.SetString(kStoreKey, achieveData);
}

bool AchieveManager::Condition(int id) {
    const int64_t stars = Count(P::player, "stars");
    switch (id) {
        case 0:
            return Saving::getData(P::info, "intro") != "0";
        case 1:
            // The star steps are tested independently, so a player with 60 stars meets ids 1, 2
            // and 3 in the same pass.
            return stars >= 5;
        case 2:
            return stars >= 25;
        case 3:
            return stars >= 50;
        case 4:
            return stars >= 100;
        case 5:
            return stars >= 150;
        case 6:
            return CupOneRidden();
        case 7:
            return Count(P::playerStat, "breakObj") >= 1000;
        case 8:
            return Count(P::playerStat, "giftPck") >= 3000;
        case 9:
            return Flag("fullEqp");
        case 10:
            return Count(P::playerStat, "animlCnt") >= 10;
        case 11:
            return Flag("designer");
        case 12:
            return Count(P::playerStat, "sledCnt") >= 10;
        case 13:
            return Count(P::playerStat, "fly") >= 1000;
        case 14:
            return Flag("credit");
        default:
            return false;
    }
}

void AchieveManager::UpdateAchievement(int id) {
    if (id < 0 || id >= kCount) return;
    if (!Valid(achieveData)) Prepare();
    if (achieveData[id] != '0' || !Condition(id)) return;
    // Set before Report: if the confirmation arrived during that call, writing "1" afterwards
    // would undo its "2".
    achieveData[id] = '1';
    engine::core::log::Info("Achievement {} earned", kIds[id]);
    Report(id);
}

void AchieveManager::UpdateAchievements() {
    if (!Valid(achieveData)) Prepare();
    for (int id = 0; id < kCount; ++id) {
        // The status is read once per id, so an achievement earned in this pass is reported by
        // UpdateAchievement alone and not a second time by the branch below.
        if (achieveData[id] == '0')
            UpdateAchievement(id);
        else if (achieveData[id] == '1')
            Report(id);
    }
}

// Tests no conditions; it only sends again what was earned and not yet confirmed.
void AchieveManager::UpdateAchievementsLogin() {
    if (!Valid(achieveData)) Prepare();
    for (int id = 0; id < kCount; ++id)
        if (achieveData[id] == '1') Report(id);
}

void AchieveManager::SuccessPreport(int id) {
    // A confirmation can arrive after a reset has emptied the string, and then there is no
    // character to raise.
    if (id < 0 || id >= kCount || !Valid(achieveData)) return;
    achieveData[id] = '2';
}

void AchieveManager::SaveAchievementsStatus() {
    // Keeps an empty status, as before Prepare or after a reset, from replacing the stored one.
    if (!Valid(achieveData)) return;
    KeyValueStore& store = KeyValueStore::Main();
    store.SetString(kStoreKey, achieveData);
    store.QueueSave(std::nullopt, [](bool saved) {
        if (!saved) engine::core::log::Error("The achievements' status was not saved");
    });
}

}  // namespace game::economy
