#pragma once
// MenuHelp: the one-time tutorial hints on the overlay `menuHelp`: a window with its text, an
// arrow at the control it speaks of and a dimming background. Hints k = 0..14 are the windows
// "window<k>" and arrows "arrow<k>" of the screen file, backgrounds "background<n>"; showing a
// hint activates them, hiding it deactivates them. Lobby hints mark themselves shown in player
// record `info`.`helpInfo` (character 0 the first chest, 1 the difficulty, 2 the spring, 3 the
// magnet, 4 the rockets) the moment they open, so each is seen once; the life hint counts its
// closings in the stored setting "helpLife".
//
// The garage's hints follow a newly announced gadget: equip the spring, open its upgrade, buy
// it, done; equip the magnet; take the gadget off the first slot, equip the rockets, done. Their
// dimming leaves a hole over the one control the hint speaks of, so only it can be pressed
// ("lifting" it). A step the player could not take is never asked for: the spring's upgrade
// steps come only when its upgrade can be paid (a new player has no gifts yet; the hint then
// ends at "done"), the magnet's hint only with a free slot for it. Leaving the garage ends
// the open sequence.
//
// A chest that ran out while the game was closed is finished once the trusted clock syncs, which
// may be after the lobby opened: the first-chest hint then comes at that moment, unless another
// of the lobby's prompts is up (the day's reward, when due, comes first and brings it after).
//
// Hints during a run (the speed protection, the first full power bar, the choice of steering)
// slow the game to 0.05 of its speed and give the screens the input until the player answers;
// the speed-protection hint is stored as seen ("helpSpeedProtect" = 1; the power bar's is
// counted by the abilities in "abilInfo"), and the steering choice is the player's
// `settings`.`cntrl`, after which the run's interface begins.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/level/lobby_hooks.h"
#include "game/lobby/screen_bindings.h"

#include <array>
#include <string>

namespace game::lobby {

class MenuHelp : public level::MenuHelp {
  public:
    static inline MenuHelp* Instance = nullptr;
    static constexpr int kHints = 15, kBackgrounds = 6;

    std::array<engine::core::Ref<engine::core::GameObject>, kHints> anims_window, anims_arrow;
    std::array<engine::core::Ref<engine::core::GameObject>, kBackgrounds> anims_background;
    engine::core::Ref<engine::ui::Button> but_okay_firstChestEnd, but_okay_detailsEnd,
        but_okay_rocketEnd, but_okay_speedProtect, but_okay_abilityJump, but_control_but,
        but_control_tilt;
    std::string tempString;  // the last read `helpInfo`
    bool isFirstChest = false, isDifficult = false, isHealth = false;
    bool isDetailsSpring = false, isDetailsMagnit = false, isDetailsRocket = false;

    void UpdateHelp();

    bool ShowFirstChest();
    void HideFirstChest();
    void ShowFirstChestEnd();
    void HideFirstChestEnd();
    void ShowDifficult();
    void HideDifficult();

    void ShowHealth();
    bool HideHealth();

    // The garage: what the announcement of a new gadget starts, and the player's steps.
    void ShowDetailHint(int detail);
    void ShowDetailsSpring();
    void HideDetailsSpring();          // the spring was equipped
    void HideDetailsSpringUpgrade();   // its upgrade screen opened
    void HideDetailsSpringUpgrade2();  // the upgrade was bought (or its screen closed)
    void HideDetailsSpringEnd();
    void ShowDetailsMagnit();
    void HideDetailsMagnit();  // the magnet was equipped
    void ShowDetailsUnequip();
    void HideDetailsUnequip();  // the first slot was emptied
    void ShowDetailsRocket();
    void HideDetailsRocket();  // the rockets were equipped
    void HideDetailsRocketEnd();
    // The gadget that equipping ends a hint of, and the first slot emptied.
    void DetailEquipped(int detail);
    // The control the dimming leaves uncovered, if any.
    engine::ui::RectTransform* lifted() const { return lifted_.get(); }

    void ShowSpeedProtect() override;
    void HideSpeedProtect();
    void ShowAbilityJump() override;
    void HideAbilityJump();
    void ShowControlChoice() override;
    void SelectControlButtons();
    void SelectControlTilt();
    bool RunHintOpen() const override { return HintShown(12) || HintShown(13) || HintShown(14); }

    // Whether any hint is open (the overlay is up).
    bool open() const { return open_ > 0; }
    bool HintShown(int hint) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void FindWindows();
    void Bind();
    void ShowHint(int hint, int background = -1);
    void DrawPicture(int hint, engine::core::GameObject& window);
    void HideHint(int hint, int background = -1);
    void SetBackground(int background, bool on);
    void OpenOverlay();
    void CloseOverlay();
    void PointAt(int hint, engine::ui::RectTransform* target);
    void Lift(int hint, flow::UIManager::id screen, const std::string& control);
    void Restore();
    void LayOutHole();
    void SetUpgradeClose(bool on);
    void EndGarageHints();
    bool GarageHintOpen() const;
    void BeginRunHint(int window);
    void EndRunHint(int window, float recovery);
    void HideControlType(int scheme);
    void MarkShown(size_t character);
    bool MarkedShown(size_t character) const;
    void ShowDetailsSpringEnd();
    void OfferFirstChest();
    ScreenBindings buttons_;
    int syncHandler_ = -1;
    int open_ = 0;  // hints open on the overlay
    std::array<engine::core::Ref<engine::ui::RectTransform>, kHints> targets_;
    engine::core::Ref<engine::ui::RectTransform> lifted_;
};

// Adds the hints overlay's component to every level scene, once.
void InstallRunHints();

}  // namespace game::lobby
