#pragma once
// UIAnimation: the show and hide animation of one screen panel. Showing plays a "show" state
// and enables the panel's animators, texts, scroll views and masks; hiding plays a "hide"
// state. disableAnimTime seconds (game time) later the panel switches itself off: after a show
// only its own animator stops, after a hide every animator, text, scroll view and mask below
// it, so hidden screens cost nothing per frame. A new show or hide cancels the pending one.
// Hiding a panel that is out of sight (never shown, or hidden and faded) does nothing.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

#include <string>
#include <vector>

namespace game::flow {

class UIAnimation : public engine::core::Behaviour {
  public:
    engine::core::Ref<engine::anim::Animator> anim;
    std::vector<engine::core::Ref<engine::anim::Animator>> childAnims;  // the panel's own too
    std::vector<engine::core::Ref<engine::ui::Text>> childTexts;
    std::vector<engine::core::Ref<engine::ui::ScrollRect>> childScrolls;
    // Every clipping mask below the panel; the engine's masks are all rectangular, so rectMask
    // is the first of them.
    std::vector<engine::core::Ref<engine::ui::RectMask>> masks;
    engine::core::Ref<engine::ui::RectMask> rectMask;
    float disableAnimTime = 2.5f;

    void Awake() override;  // collects the arrays, once

    void ShowUI() { Show("show"); }
    void ShowUI_left() { Show("show_l"); }
    void ShowUI_right() { Show("show_r"); }
    void HideUI() { Hide("hide"); }
    void HideUI_left() { Hide("hide_l"); }
    void HideUI_right() { Hide("hide_r"); }
    bool IsShown() const { return shown_; }  // the last call was a show

  private:
    void Show(const std::string& state);
    void Hide(const std::string& state);
    void Play(const std::string& state);
    void ShowEnable();
    void HideDisable();
    void DisableAnim();
    void DisableAnims();
    void SetChildren(bool enabled);
    bool shown_ = false;  // the last call was a show
};

}  // namespace game::flow
