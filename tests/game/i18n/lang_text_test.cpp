// Screen texts that carry a key: marked in a screen file, they show the player's language at
// once and follow every change of it; a text that is no key, or a label given a plain text,
// is left alone.
#include "game/i18n/lang_text.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/text.h"
#include "game/core/saving.h"
#include "game/flow/screen_child.h"
#include "game/flow/ui_manager.h"
#include "game/i18n/localization.h"
#include "tests/support/engine_test.h"

using game::i18n::Language;
using game::i18n::Localization;

namespace {

class LangTextTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::core::Saving::PrepareData();
        Localization::ChangeLanguage(Language::English);
        game::flow::UIManager::CreateRoot();  // registers the screen files' "lang" marker
    }
    std::string Shown(engine::core::GameObject& screen, const char* name) {
        auto* t = game::flow::ChildComponent<engine::ui::Text>(screen, name);
        return t ? t->text() : "<missing>";
    }
};

}  // namespace

// Guards against a marked text that shows its key instead of its text, and one that keeps the
// old language after a change.
TEST_F(LangTextTest, MarkedScreenTextsFollowTheLanguage) {
    const auto layout = engine::ui::ScreenLayout::Parse(R"({"name": "s", "children": [
        {"name": "key", "text": {"text": "Locked"}, "lang": true},
        {"name": "plain", "text": {"text": "Locked"}},
        {"name": "noKey", "text": {"text": "x2"}, "lang": true}]})",
                                                        "test");
    ASSERT_TRUE(layout.root) << layout.error;
    EXPECT_EQ(Shown(*layout.root, "key"), "Locked");
    Localization::ChangeLanguage(Language::German);
    EXPECT_EQ(Shown(*layout.root, "key"), "Gesperrt");
    EXPECT_EQ(Shown(*layout.root, "plain"), "Locked");
    EXPECT_EQ(Shown(*layout.root, "noKey"), "x2");
    Localization::ChangeLanguage(Language::Russian);
    EXPECT_EQ(Shown(*layout.root, "key"), "Закрыто");

    // A label given a plain empty text loses its key, so a change leaves it empty.
    auto* label = game::flow::ChildComponent<game::i18n::LangText>(*layout.root, "key");
    ASSERT_TRUE(label);
    label->SetText("");
    Localization::ChangeLanguage(Language::French);
    EXPECT_EQ(Shown(*layout.root, "key"), "");
}

// Guards against a marker on an element with no text, which would key nothing.
TEST_F(LangTextTest, TheMarkerNeedsAText) {
    const auto layout = engine::ui::ScreenLayout::Parse(R"({"name": "s", "lang": true})", "test");
    EXPECT_FALSE(layout.root);
    EXPECT_NE(layout.error.find("lang"), std::string::npos) << layout.error;
}
