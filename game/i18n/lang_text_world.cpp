/*
 * Translates a text flagged isWorld once at scene start, then disables the component.
 */
#include "game/i18n/lang_text_world.h"

namespace game::i18n {

void LangTextWorld::Start() {
    if (!isWorld) return;
    SetTextLang(Text());
    SetEnabled(false);
}

}  // namespace game::i18n
