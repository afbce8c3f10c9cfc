#pragma once
// MenuAgreement: the player's consents. At a first start, and whenever the agreement's version
// grows (balance `info`.`agreeVer` above the accepted `settings`.`agreeVer`), the start-up waits
// on `menuAgreement` until the player accepts: accepting stores the version and both consents
// (`settings`.`gdpr` "11") and lets the start-up go on; declining says that the game needs the
// agreement and stores nothing. From the settings, `menuSettingsAgree` shows the consents
// (analytics, the social-network kit, and whether the game services are signed in) and lets the
// player change the first two on `menuSettingsPolicy`; a change of the social-network consent
// takes effect after a restart, which `menuSettingsRestart` says.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/lobby/screen_bindings.h"

#include <array>
#include <string>

namespace game::lobby {

class MenuAgreement : public engine::core::Behaviour {
  public:
    static inline MenuAgreement* Instance = nullptr;

    // Per consent row (0 analytics, 2 the social-network kit, 3 the game services).
    std::array<engine::core::Ref<engine::core::GameObject>, 4> img_agreeYes, img_agreeNo;
    bool isFirebase = false;  // the policy shown is the analytics one
    engine::core::Ref<engine::ui::Text> text_service;
    std::string tempString;

    void Show(bool isStart);
    void UpdateAgreementInfo();
    void ShowPolicyDetails(bool term);
    void ClosePolicyDetails();
    void PolicyYes();
    void PolicyNo();
    void Privacy();
    void PrivacyPolicy();
    void PrivacyFacebook();
    void TemrsOfUse();
    void ServicePolicy();
    void HideRestart();
    void Hide();
    void ApplyAgreement();
    void Decline();
    // Closes the topmost consent screen that is open; false when none is.
    bool CloseTop();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Bind();
    void SetConsent(size_t index, char value);
    ScreenBindings buttons_;
    bool bound_ = false;
    bool atStart_ = false;
    bool open_ = false, policyOpen_ = false, restartOpen_ = false;
};

}  // namespace game::lobby
