// The notice shows one message over everything for a few seconds of real time, even while the
// game is paused, and a new message takes the old one's place.
#include "engine/ui/notice.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using engine::core::GameObject;
using engine::ui::Notice;

namespace {

class NoticeTest : public ui_test::UiTest {
  protected:
    static GameObject* Card() { return GameObject::Find("notice")->FindChild("card"); }
    static std::string Shown() {
        return Card()->FindChild("text")->GetComponent<engine::ui::Text>()->text();
    }
};

TEST_F(NoticeTest, StaysForItsSecondsOfRealTimeWhilePausedThenHides) {
    CanvasRoot("game", 100);
    engine::core::Time::timeScale = 0;  // a paused game
    Notice::Show("Screenshot saved\n/tmp/a.png");
    const auto roots = engine::ui::Canvas::RootCanvases();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back()->gameObject().name(), "notice");  // on top of the game's canvas
    RunFrames(static_cast<int>(Notice::kSeconds * 60) - 10);
    EXPECT_TRUE(Card()->activeInHierarchy());
    RunFrames(20);
    EXPECT_FALSE(Card()->activeInHierarchy());
}

TEST_F(NoticeTest, ANewMessageReplacesTheShownOneAndRestartsItsTime) {
    Notice::Show("first");
    RunFrames(120);
    Notice::Show("second");
    EXPECT_EQ(Shown(), "second");
    RunFrames(static_cast<int>(Notice::kSeconds * 60) - 10);
    EXPECT_TRUE(Card()->activeInHierarchy());
    int notices = 0;
    for (auto* canvas : engine::ui::Canvas::RootCanvases())
        notices += canvas->gameObject().name() == "notice";
    EXPECT_EQ(notices, 1);
}

}  // namespace
