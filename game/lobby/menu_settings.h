#pragma once
// MenuSettings: the lobby's settings screen (`menuSettings`). Its switches for sound, music,
// smoothing, quality and steering are the pause screen's (GamePause binds the "...Menu" set, one
// class-wide state for both screens); the rest leads on: the game-services connection and its
// status, the language screen (`menuLanguage`, LangSelection), the credits (`menuCredits`), the
// consents (MenuAgreement), the makers' pages, a support mail and the exit question
// (`menuExit`).
//
// Every page and address comes from the game's own table of links (build settings with
// compiled-in defaults) and goes out through engine::platform::Url, which opens only https and
// mailto links: nothing a player or a server types ever becomes a link.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/i18n/lang_text.h"
#include "game/lobby/screen_bindings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::lobby {

class MenuSettings : public engine::core::Behaviour {
  public:
    static inline MenuSettings* Instance = nullptr;

    // The pages of the makers, by build setting; compiled-in defaults are registered at creation.
    enum class Link {
        store,
        otherGames,
        vk,
        facebook,
        instagram,
        twitter,
        support,
        terms,
        privacy,
        servicesPrivacy,
        socialPrivacy
    };
    static const char* LinkSetting(Link link);  // "linkStore" ...
    static std::string LinkAddress(Link link);
    // Opens the page of link: false (logged) when the build's address is not a safe link.
    static bool OpenLink(Link link);
    // The support mail: "Support - <title>" as the subject, spaces as %20.
    static std::string SupportMailLink();

    // Signs in or out of the game services; the services module fills it. Empty: the button only
    // redraws the status.
    static inline std::function<void()> gameServiceLogin;

    engine::core::Ref<engine::anim::Animator> GameServiceConnection;
    engine::core::Ref<engine::ui::Image> GameServiceImage;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> GameServiceSprites;
    engine::core::Ref<i18n::LangText> GameServiceStatus;
    engine::core::Ref<engine::core::GameObject> animCloudInfo;

    void Show();
    void Hide();
    void ConnectGameServiceUpdateStatus();
    void ConnectGameService();
    void ShowCloudInfo();
    // The achievements list (a sign-in first when needed); the button shows only when the game
    // has a services server.
    void ShowAchievements();
    void SocialPage();
    void SocialInsta();
    void SocialTwitter();
    void Agreement();
    void OtherGamesApps();
    void ShowCredits();
    void HideCredits();
    void ShowLanguage();
    void HideLanguage();
    void ContactSupport();
    void ExitGame();
    void ExitGameYes();
    void ExitGameNo();
    bool shown() const { return shown_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Bind();
    void BindLanguages();
    void FitTall();
    ScreenBindings buttons_;
    bool shown_ = false;
    bool relabel_ = false;  // the language changed while the screen was open
    int languageHandler_ = 0;
};

// The button state machine of the settings' choices: bool "active" shows the child "selected",
// trigger "Normal" applies it (the language buttons, the services connection).
std::shared_ptr<const engine::anim::AnimController> ChoiceController();

}  // namespace game::lobby
