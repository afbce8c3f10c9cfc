// Links handed to the desktop: only https and mailto links of plain characters reach the
// launcher, whole and as one argument; anything else is refused with a log line.
#include "engine/platform/url.h"
#include "tests/support/engine_test.h"

#include <vector>

using engine::platform::Url;

namespace {

class UrlTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Url::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return launches;
        });
    }
    void TearDown() override {
        Url::SetLauncher(nullptr);
        EngineTest::TearDown();
    }
    std::vector<std::string> opened;
    bool launches = true;
};

}  // namespace

// Guards against a link that a shell or the browser would read as more than one page: other
// schemes, spaces, quotes and control characters.
TEST_F(UrlTest, OnlyPlainHttpsAndMailtoLinksAreOpened) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/sledge/privacy", true},
        {"mailto:help@example.org?subject=Support%20-%20Sledge", true},
        {"http://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/$(id)'", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org/\xC3\xA9", false},
        {"", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        engine::core::LogCapture log;
        EXPECT_EQ(Url::Open(c.url), c.opens) << c.url;
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(opened.empty()) << c.url;
            EXPECT_TRUE(log.Contains("Not opening the link")) << c.url;
        }
    }
}

// Guards against a failed start reported as opened.
TEST_F(UrlTest, AFailedStartIsReportedAndLogged) {
    launches = false;
    engine::core::LogCapture log;
    EXPECT_FALSE(Url::Open("https://example.org"));
    EXPECT_TRUE(log.Contains("Could not open https://example.org"));
}
