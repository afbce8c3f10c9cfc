/*
 * Fills three screens with data and shows them through Open, which binds the close button first.
 * The leaderboard comes in two steps: ShowBoard hides the rows and puts up a loading text, and
 * FillBoard, called when the answer is known, replaces that text with rows or with the reason why
 * there are none. The achievements are drawn in one go from the status string AchieveManager hands
 * out. The cloud offer ties its caller's load function to a button. Nothing is remembered here
 * between calls; what was shown last lives in the screens themselves.
 */
#include "game/services/services_overlay.h"

#include "content/ui/ui_content.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_ids.h"
#include "game/core/number_format.h"
#include "game/economy/achieve_manager.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/level/level_screens.h"
#include "game/services/ids_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace game::services::overlay {

namespace screens = level::screens;
using engine::platform::ServicesClient;
using flow::UIManager;
using i18n::Localization;

namespace {

constexpr int kPlaces = 10;  // rows of the leaderboard screen
const glm::vec4 kEarned{0.95f, 0.62f, 0.2f, 1}, kWaiting{0.31f, 0.66f, 0.91f, 1},
    kLocked{0.72f, 0.78f, 0.85f, 1};
const glm::vec4 kTitle{0.09f, 0.19f, 0.35f, 1}, kDim{0.55f, 0.6f, 0.67f, 1};
const glm::vec4 kMine{1, 0.886f, 0.776f, 1}, kStripe{0.863f, 0.914f, 0.969f, 1};

void Open(UIManager::id screen) {
    screens::Bind(screen, "but_close", [screen] {
        screens::PlayUISound(audio::UISound::kBack);
        UIManager::HideUI(screen);
    });
    UIManager::ShowUI(screen);
}

// Distances in metres, time in the air in seconds; the other boards count things.
std::string Value(const std::string& board, double value) {
    // Fractions are cut, not rounded: 1234.9 shows as 1234, and a negative value as 0. The cap of
    // 2e9 lies below the largest 32-bit int, so the conversion cannot overflow.
    const int shown = int(std::clamp(std::floor(value), 0.0, 2e9));
    const bool metres = board.ends_with("_record") || board == "leaderboard_total_distance";
    // The unit is a localization key, not the text itself; null means a plain count without a
    // suffix.
    const char* unit = metres ? "metres" : board == "leaderboard_in_air" ? "s" : nullptr;
    return core::NumberFormat::UpdateNumber(shown) + (unit ? Localization::GetString(unit) : "");
}

// One place; the player's own stands out, the others alternate like the screen's rows.
void FillRow(const std::string& row, int index, const std::string& board,
             const ServicesClient::BoardEntry& entry, bool mine) {
    constexpr auto kScreen = UIManager::servicesLeaderboard;
    screens::SetActive(kScreen, row, true);
    engine::core::GameObject* o = screens::Element(kScreen, row);
    if (!o) return;
    // Rows 0, 2, 4 get the stripe and the odd ones a fully transparent colour. The player's own
    // colour wins over both, so the index does not matter for that row.
    if (auto* image = o->GetComponent<engine::ui::Image>())
        image->color = mine ? kMine : index % 2 == 0 ? kStripe : glm::vec4(0);
    if (auto* t = flow::ChildComponent<engine::ui::Text>(*o, "rank"))
        t->SetText(std::to_string(entry.rank));
    if (auto* t = flow::ChildComponent<engine::ui::Text>(*o, "name")) t->SetText(entry.name);
    if (auto* t = flow::ChildComponent<engine::ui::Text>(*o, "value"))
        t->SetText(Value(board, entry.value));
}

}  // namespace

void ShowCloudOffer(int64_t cloudStars, int64_t localStars, std::function<void()> load) {
    constexpr auto kScreen = UIManager::menuSettingsCloud;
    screens::SetLabel(kScreen, "title", "cloudTitle");
    screens::SetLabel(kScreen, "loadLabel", "cloudLoad");
    screens::SetLabel(kScreen, "laterLabel", "cloudLater");
    screens::SetText(kScreen, "text_info",
                     fmt::format("{}\n\n{} {}    {} {}", Localization::GetString("cloudOfferInfo"),
                                 Localization::GetString("cloudStarsCloud"), cloudStars,
                                 Localization::GetString("cloudStarsHere"), localStars));
    // The offer is hidden and the loading indicator is up before load runs, so the player sees
    // progress from the first moment. The indicator is not taken down here. The function is moved
    // into the button's handler, which keeps it alive after this call returns.
    screens::Bind(kScreen, "but_load", [load = std::move(load)] {
        screens::PlayUISound(audio::UISound::kConfirm);
        UIManager::HideUI(kScreen);
        UIManager::ShowUI(UIManager::loadIndicator);
        load();
    });
    Open(kScreen);
}

void ShowAchievements() {
    constexpr auto kScreen = UIManager::servicesAchievements;
    using economy::AchieveManager;
    const std::string& status = AchieveManager::AchieveData();
    screens::SetLabel(kScreen, "title", "achievements");
    int earned = 0;
    for (int n = 0; n < AchieveManager::kCount; ++n) {
        engine::core::GameObject* row = screens::Element(kScreen, "ach_" + std::to_string(n));
        if (!row) continue;
        // One character per achievement; a status shorter than the list reads as '0' for the rest.
        // With "21", number 0 is '2', number 1 is '1' and number 2 onwards are '0'.
        const char state = n < int(status.size()) ? status[size_t(n)] : '0';
        // Adds one for either of the states '1' and '2', so both count in the progress text and
        // both get the check mark below; just the badge colour tells them apart.
        earned += state != '0';
        const std::string name = IDsManager::AchievementName(n);
        if (auto* t = flow::ChildComponent<engine::ui::Text>(*row, "title")) {
            t->SetText(Localization::GetString(name));
            t->color = state == '0' ? kDim : kTitle;
        }
        const std::string info = name + "_info";  // each achievement's condition
        if (auto* t = flow::ChildComponent<engine::ui::Text>(*row, "info"))
            t->SetText(Localization::GetString(info));
        if (auto* badge = flow::ChildComponent<engine::ui::Image>(*row, "badge"))
            badge->color = state == '2' ? kEarned : state == '1' ? kWaiting : kLocked;
        if (auto* mark = flow::ChildComponent<engine::ui::Image>(*row, "mark")) {
            mark->sprite = content::ui::CheckMark();
            mark->gameObject().SetActive(state != '0');
        }
    }
    screens::SetText(kScreen, "text_progress",
                     fmt::format("{} / {}", earned, AchieveManager::kCount));
    Open(kScreen);
}

// Has to come before FillBoard, which shows the rows it needs but hides none: without the clearing
// here, a short board would keep the last rows of a longer one shown earlier. The board's name
// doubles as the localization key of the title.
void ShowBoard(const std::string& board) {
    constexpr auto kScreen = UIManager::servicesLeaderboard;
    screens::SetLabel(kScreen, "title", board.c_str());
    for (int i = 0; i < kPlaces; ++i) screens::SetActive(kScreen, fmt::format("row_{}", i), false);
    screens::SetActive(kScreen, "row_me", false);
    screens::SetActive(kScreen, "text_status", true);
    screens::SetLabel(kScreen, "text_status", "boardLoading");
    Open(kScreen);
}

void FillBoard(const std::string& board, const ServicesClient::Board* places) {
    constexpr auto kScreen = UIManager::servicesLeaderboard;
    // Null and empty are told apart for the player: no answer gives "boardUnavailable", an answer
    // without places "boardEmpty". In both cases the rows stay as ShowBoard left them, hidden.
    if (!places || places->top.empty()) {
        screens::SetLabel(kScreen, "text_status", places ? "boardEmpty" : "boardUnavailable");
        return;
    }
    screens::SetActive(kScreen, "text_status", false);
    // Seven places fill seven rows; twenty-five fill the ten that the screen has.
    const size_t shown = std::min<size_t>(places->top.size(), kPlaces);
    // The player's entry is recognised by rank and name together; without a place of their own, no
    // row is marked.
    const auto isMine = [&](const ServicesClient::BoardEntry& e) {
        return places->mine && e.rank == places->mine->rank && e.name == places->mine->name;
    };
    bool mineShown = false;
    for (size_t i = 0; i < shown; ++i) {
        const bool mine = isMine(places->top[i]);
        mineShown = mineShown || mine;
        FillRow(fmt::format("row_{}", i), int(i), board, places->top[i], mine);
    }
    // A player in 12th place is not among the ten rows and gets row_me with the real rank. One in
    // 3rd place was already marked in the loop, so row_me stays hidden.
    if (places->mine && !mineShown) FillRow("row_me", 0, board, *places->mine, true);
}

}  // namespace game::services::overlay
