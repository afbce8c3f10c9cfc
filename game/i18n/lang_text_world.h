#pragma once
// LangTextWorld: a localized text placed in the 3D scene. It behaves like LangText; when the
// scene starts and isWorld is set, it translates its authored text at once and then switches
// itself off, so it costs nothing per frame.
#include "game/i18n/lang_text.h"

namespace game::i18n {

class LangTextWorld : public LangText {
  public:
    bool isWorld = false;

    bool IsWorldText() const override { return true; }
    void Start() override;
};

}  // namespace game::i18n
