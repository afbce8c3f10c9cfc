/*
 * Asks for the agreement at the start of the game and later lets the player change each consent
 * from the settings. Show(true) opens the start screen, where accepting stores the consents and
 * lets the startup scene go on. Show(false) opens the list of consents, with a details panel and a
 * restart notice that can open over it. The consents live in the record as the two characters of
 * `gdpr`, analytics first and social second, and the list is redrawn from there after a change.
 * Three flags follow the open panels so that CloseTop can close them one at a time.
 */
#include "game/lobby/menu_agreement.h"

#include "engine/core/core.h"
#include "engine/platform/game_services.h"
#include "game/audio/sound_ids.h"
#include "game/core/analytics.h"
#include "game/core/saving.h"
#include "game/flow/screen_child.h"
#include "game/flow/startup_scene.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "game/lobby/menu_settings.h"

namespace game::lobby {

using core::Saving;
using flow::UIManager;

namespace {

engine::core::OnReset g_reset([] { MenuAgreement::Instance = nullptr; });

// Marks that the screen lacks are skipped.
void ShowMark(engine::core::Ref<engine::core::GameObject>& mark, bool on) {
    if (auto* o = mark.get()) o->SetActive(on);
}

}  // namespace

// The managers' object that carries it may wake before the screen registry: it binds as soon
// as the screens are there.
void MenuAgreement::Awake() {
    Instance = this;
    Bind();
}

void MenuAgreement::Start() {
    // Second chance for a component that woke before the screens; if Awake already bound, nothing
    // is repeated.
    if (!bound_) Bind();
}

void MenuAgreement::OnDestroy() {
    buttons_.Clear();
    if (Instance == this) Instance = nullptr;
}

void MenuAgreement::Bind() {
    buttons_.Clear();
    // This one panel stands for the whole registry: if it is there, the others are taken to be
    // there too, and neither Start nor Show binds again.
    bound_ = ScreenPanel(UIManager::menuAgreement) != nullptr;
    // Turns a method into a button handler. It looks up Instance when pressed instead of capturing
    // this, so a press after the component is gone does nothing.
    auto on = [](void (MenuAgreement::*op)()) {
        return [op] {
            if (Instance) (Instance->*op)();
        };
    };
    buttons_.Bind(UIManager::menuAgreement, "but_accept", on(&MenuAgreement::ApplyAgreement));
    buttons_.Bind(UIManager::menuAgreement, "but_decline", on(&MenuAgreement::Decline));
    buttons_.Bind(UIManager::menuAgreement, "but_terms", on(&MenuAgreement::TemrsOfUse));
    buttons_.Bind(UIManager::menuAgreement, "but_privacy", on(&MenuAgreement::PrivacyPolicy));
    buttons_.Bind(UIManager::menuSettingsAgree, "but_close", on(&MenuAgreement::Hide));
    buttons_.Bind(UIManager::menuSettingsAgree, "but_terms", on(&MenuAgreement::TemrsOfUse));
    buttons_.Bind(UIManager::menuSettingsAgree, "but_privacy", on(&MenuAgreement::PrivacyPolicy));
    buttons_.Bind(UIManager::menuSettingsAgree, "but_servicePolicy",
                  on(&MenuAgreement::ServicePolicy));
    buttons_.Bind(UIManager::menuSettingsAgree, "but_details0",
                  [] { Instance->ShowPolicyDetails(true); });
    buttons_.Bind(UIManager::menuSettingsAgree, "but_details2",
                  [] { Instance->ShowPolicyDetails(false); });
    buttons_.Bind(UIManager::menuSettingsPolicy, "but_close",
                  on(&MenuAgreement::ClosePolicyDetails));
    buttons_.Bind(UIManager::menuSettingsPolicy, "but_policyYes", on(&MenuAgreement::PolicyYes));
    buttons_.Bind(UIManager::menuSettingsPolicy, "but_policyNo", on(&MenuAgreement::PolicyNo));
    buttons_.Bind(UIManager::menuSettingsPolicy, "but_readPolicy", on(&MenuAgreement::Privacy));
    buttons_.Bind(UIManager::menuSettingsRestart, "but_ok", on(&MenuAgreement::HideRestart));
    if (engine::core::GameObject* screen = ScreenPanel(UIManager::menuSettingsAgree)) {
        // Row 1 has no marks. The arrays are indexed by the row number used in the element names,
        // so slot 1 simply stays empty.
        for (size_t row : {0u, 2u, 3u}) {
            img_agreeYes[row] = flow::Child(*screen, "img_agreeYes" + std::to_string(row));
            img_agreeNo[row] = flow::Child(*screen, "img_agreeNo" + std::to_string(row));
        }
    }
    if (engine::core::GameObject* policy = ScreenPanel(UIManager::menuSettingsPolicy))
        text_service = flow::ChildComponent<engine::ui::Text>(*policy, "text_service");
    for (auto id : {UIManager::menuAgreement, UIManager::menuSettingsAgree,
                    UIManager::menuSettingsPolicy, UIManager::menuSettingsRestart})
        FitToTallScreen(id);
}

void MenuAgreement::Show(bool isStart) {
    if (!bound_) Bind();
    atStart_ = isStart;
    if (isStart) {
        // Clears the notice left by an earlier Decline, since the screen keeps its state between
        // shows.
        if (engine::core::GameObject* screen = ScreenPanel(UIManager::menuAgreement))
            if (engine::core::GameObject* declined = flow::Child(*screen, "declinedText"))
                declined->SetActive(false);
        UIManager::ShowUI(UIManager::menuAgreement);
        return;
    }
    // Set only on the settings path. The start screen returns above without it, so CloseTop cannot
    // dismiss the agreement.
    open_ = true;
    UpdateAgreementInfo();
    UIManager::ShowUI(UIManager::menuSettingsAgree);
}

void MenuAgreement::UpdateAgreementInfo() {
    tempString = Saving::getData(Saving::Player::settings, "gdpr");
    // The length is tested before each character is read, so an empty or short value shows as not
    // given.
    const bool analytics = tempString.size() > 0 && tempString[0] == '1';
    const bool social = tempString.size() > 1 && tempString[1] == '1';
    // The last row shows whether the player is signed in to the game services; it is not part of
    // `gdpr`.
    const bool services = engine::platform::GameServices::Current().IsSignedIn();
    // Indexed by row like the marks; the false in place 1 only keeps the positions aligned and is
    // not read.
    const bool rows[] = {analytics, false, social, services};
    for (size_t row : {0u, 2u, 3u}) {
        ShowMark(img_agreeYes[row], rows[row]);
        ShowMark(img_agreeNo[row], !rows[row]);
    }
}

void MenuAgreement::ShowPolicyDetails(bool term) {
    PlayUISound(audio::UISound::kSelect);
    // Remembers which consent the panel is about: true for analytics, false for social. PolicyYes,
    // PolicyNo and Privacy rely on it, so it has to be set before the panel opens.
    isFirebase = term;
    if (auto* t = text_service.get())
        t->SetText(term ? i18n::Localization::GetString("Analytics") : "Facebook");
    policyOpen_ = true;
    UIManager::ShowUI(UIManager::menuSettingsPolicy);
}

void MenuAgreement::ClosePolicyDetails() {
    PlayUISound(audio::UISound::kBack);
    policyOpen_ = false;
    UIManager::HideUI(UIManager::menuSettingsPolicy);
}

// One consent character of `gdpr`, the other kept; a short or damaged value counts as "00".
void MenuAgreement::SetConsent(size_t index, char value) {
    std::string gdpr = Saving::getData(Saving::Player::settings, "gdpr");
    if (gdpr.size() != 2 || (gdpr[0] != '0' && gdpr[0] != '1') ||
        (gdpr[1] != '0' && gdpr[1] != '1'))
        gdpr = "00";
    // The index must be 0 or 1. Setting index 1 to '1' turns "10" into "11", and an empty value
    // into "01". Only the record in memory is changed here; ApplyAgreement is the one that saves
    // at once.
    gdpr[index] = value;
    Saving::setData(Saving::Player::settings, "gdpr", gdpr);
}

void MenuAgreement::PolicyYes() {
    PlayUISound(audio::UISound::kConfirm);
    if (isFirebase) {
        SetConsent(0, '1');
    } else {
        SetConsent(1, '1');
        // Only a change to the social consent brings up the restart notice. It stays open after
        // the details panel below is hidden.
        restartOpen_ = true;
        UIManager::ShowUI(UIManager::menuSettingsRestart);
    }
    // After SetConsent, because the marks are read back from the record.
    UpdateAgreementInfo();
    policyOpen_ = false;
    UIManager::HideUI(UIManager::menuSettingsPolicy);
}

// The analytics event goes out while the consent still allows it.
void MenuAgreement::PolicyNo() {
    PlayUISound(audio::UISound::kBack);
    if (isFirebase) {
        core::Analytics::LogEvent("Off_Firebase");
        SetConsent(0, '0');
    } else {
        core::Analytics::LogEvent("Off_FB");
        SetConsent(1, '0');
        restartOpen_ = true;
        UIManager::ShowUI(UIManager::menuSettingsRestart);
    }
    // As in PolicyYes, the marks are redrawn once the new value is stored, before the details
    // panel goes and uncovers them.
    UpdateAgreementInfo();
    policyOpen_ = false;
    UIManager::HideUI(UIManager::menuSettingsPolicy);
}

void MenuAgreement::Privacy() {
    // Opens the policy of whichever consent the details panel is showing.
    if (isFirebase)
        PrivacyPolicy();
    else
        PrivacyFacebook();
}

void MenuAgreement::PrivacyPolicy() {
    PlayUISound(audio::UISound::kConfirm);
    MenuSettings::OpenLink(MenuSettings::Link::privacy);
}

void MenuAgreement::PrivacyFacebook() {
    PlayUISound(audio::UISound::kConfirm);
    MenuSettings::OpenLink(MenuSettings::Link::socialPrivacy);
}

void MenuAgreement::TemrsOfUse() {
    PlayUISound(audio::UISound::kConfirm);
    MenuSettings::OpenLink(MenuSettings::Link::terms);
}

void MenuAgreement::ServicePolicy() {
    PlayUISound(audio::UISound::kConfirm);
    MenuSettings::OpenLink(MenuSettings::Link::servicesPrivacy);
}

void MenuAgreement::HideRestart() {
    PlayUISound(audio::UISound::kBack);
    restartOpen_ = false;
    UIManager::HideUI(UIManager::menuSettingsRestart);
}

void MenuAgreement::Hide() {
    PlayUISound(audio::UISound::kBack);
    open_ = false;
    UIManager::HideUI(UIManager::menuSettingsAgree);
}

void MenuAgreement::ApplyAgreement() {
    // Lets one acceptance through for each Show(true): a second press while the screen closes
    // neither stores again nor continues the startup twice.
    if (!atStart_) return;
    atStart_ = false;
    PlayUISound(audio::UISound::kConfirm);
    UIManager::HideUI(UIManager::menuAgreement);
    // Copies the agreement version from the game's static data, so the record tells which version
    // was accepted.
    Saving::setData(Saving::Player::settings, "agreeVer",
                    Saving::getData(Saving::Static::info, "agreeVer"));
    // Accepting at the start turns both consents on; they can be switched off one by one from the
    // settings.
    Saving::setData(Saving::Player::settings, "gdpr", "11");
    Saving::saveData(false);  // a consent given is kept, whatever happens next
    // Last, so that the startup goes on only after the record has been saved.
    if (auto* startup = flow::StartupScene::Instance) startup->Continue();
}

// Without the agreement the game cannot start: the screen stays and says so, nothing is stored.
void MenuAgreement::Decline() {
    // The at-start flag is left set, so the player can still press accept after declining.
    PlayUISound(audio::UISound::kBack);
    engine::core::log::Info("The agreement was declined: the game waits at the agreement screen");
    if (engine::core::GameObject* screen = ScreenPanel(UIManager::menuAgreement))
        if (engine::core::GameObject* declined = flow::Child(*screen, "declinedText"))
            declined->SetActive(true);
}

// Closes the topmost open panel and tells whether there was one. After a social consent is
// changed, the first call closes the restart notice, the second the list, and the third returns
// false so the caller can act itself. The tests must stay in stacking order, or a lower panel
// would vanish under an open one.
bool MenuAgreement::CloseTop() {
    if (restartOpen_)
        HideRestart();
    else if (policyOpen_)
        ClosePolicyDetails();
    else if (open_)
        Hide();
    else
        return false;
    return true;
}

}  // namespace game::lobby
