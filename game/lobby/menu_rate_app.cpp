/*
 * Asks the player to rate the app and remembers the answer in the "rate" entry of the saved info.
 * A leading 0 means the question is still open, and the digits after it are the star count at
 * which it falls due. The answers "never" and "rate" store values without that 0, so Due stays
 * false afterwards. Each answer is stored before Hide closes the screen.
 */
#include "game/lobby/menu_rate_app.h"

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "game/audio/sound_ids.h"
#include "game/core/analytics.h"
#include "game/core/saving.h"
#include "game/economy/coins_manager.h"
#include "game/flow/ui_manager.h"
#include "game/lobby/menu_settings.h"

#include <algorithm>
#include <cctype>

namespace game::lobby {

using core::Saving;
using flow::UIManager;

namespace {
engine::core::OnReset g_reset([] { MenuRateApp::Instance = nullptr; });
}

bool MenuRateApp::Due(int stars) {
    const std::string rate = Saving::getData(Saving::Player::info, "rate");
    // At most ten characters leave nine digits after the 0, and 999999999 still fits an int, so
    // std::stoi below cannot overflow. An answered "10" or "20" stops here as well.
    if (rate.size() < 2 || rate.size() > 10 || rate[0] != '0') return false;
    const std::string count = rate.substr(1);
    if (!std::all_of(count.begin(), count.end(), [](unsigned char c) { return std::isdigit(c); })) {
        engine::core::log::Error("The rating request's state \"{}\" is damaged: it is not asked",
                                 rate);
        return false;
    }
    // A state of "025" makes the question due from 25 stars on.
    return stars >= std::stoi(count);
}

void MenuRateApp::Awake() {
    Instance = this;
    // Wraps a member function so that it runs on whatever Instance is at the press, or not at all.
    auto on = [](void (MenuRateApp::*op)()) {
        return [op] {
            if (Instance) (Instance->*op)();
        };
    };
    buttons_.Bind(UIManager::menuRateApp, "but_rate", on(&MenuRateApp::GoRate));
    buttons_.Bind(UIManager::menuRateApp, "but_later", on(&MenuRateApp::GoLate));
    buttons_.Bind(UIManager::menuRateApp, "but_never", on(&MenuRateApp::DontShow));
    FitToTallScreen(UIManager::menuRateApp);
}

void MenuRateApp::OnDestroy() {
    buttons_.Clear();
    if (Instance == this) Instance = nullptr;
}

void MenuRateApp::Show() {
    core::Analytics::LogEvent("RateShow");
    shown_ = true;
    UIManager::ShowUI(UIManager::menuRateApp);
}

void MenuRateApp::Hide() {
    shown_ = false;
    UIManager::HideUI(UIManager::menuRateApp);
}

void MenuRateApp::GoLate() {
    PlayUISound(audio::UISound::kSelect);
    // Puts the question off by ten stars: at 15 stars "025" is stored.
    Saving::setData(Saving::Player::info, "rate",
                    "0" + std::to_string(economy::CoinsManager::stars + 10));
    core::Analytics::LogEvent("RateLate");
    Hide();
}

void MenuRateApp::DontShow() {
    PlayUISound(audio::UISound::kBack);
    Saving::setData(Saving::Player::info, "rate", "10");
    core::Analytics::LogEvent("RateNo");
    Hide();
}

void MenuRateApp::GoRate() {
    PlayUISound(audio::UISound::kConfirm);
    Saving::setData(Saving::Player::info, "rate", "20");
    core::Analytics::LogEvent("RateYes");
    MenuSettings::OpenLink(MenuSettings::Link::store);
    Hide();
}

// Escape answers "later", as closing the question without an answer would.
void MenuRateApp::Update() {
    using engine::input::Input;
    // Hide clears shown_, so the keys count only while the question is open.
    if (shown_ && (Input::GetKeyDown(engine::input::Key::Escape) ||
                   Input::GetButtonDown(engine::input::PadButton::B)))
        GoLate();
}

}  // namespace game::lobby
