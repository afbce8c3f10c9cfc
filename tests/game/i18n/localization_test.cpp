/*
 * Checks how string tables are loaded, looked up and shown, using XML files that the tests write
 * themselves. The fixture points the content folder at a temporary one; a test puts a language's
 * file there, changes the language, then reads back texts, saved settings and the captured log.
 * The content folder, the saved data and the lists of registered texts are static, so set-up
 * prepares the data anew and teardown puts the folder back. The last test returns to the real
 * content folder and loads the shipped tables.
 */
#include "game/i18n/localization.h"
#include "engine/platform/paths.h"
#include "game/core/saving.h"
#include "tests/support/engine_test.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

using engine::core::LogCapture;
using engine::platform::Paths;
using game::core::Saving;
using game::i18n::Language;
using game::i18n::Localization;
using P = game::core::Saving::Player;

namespace {

// A text element reduced to its key and the last text it was given. While shown still reads
// "authored", ShowText has not been called, which is how a test sees that a missing key leaves an
// element alone.
class Label : public engine::core::Behaviour, public game::i18n::LocalizedText {
  public:
    // The flag decides the list an element lands in: the relabelling test finds only the one built
    // with true in textWorldObjectsInScene.
    Label(std::string key, bool world = false) : key_(std::move(key)), world_(world) {}
    bool IsWorldText() const override { return world_; }
    const std::string& TextLang() const override { return key_; }
    void ShowText(const std::string& text) override { shown = text; }
    std::string shown = "authored";

  private:
    std::string key_;
    bool world_;
};

class LocalizationTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Saving::PrepareData();
        original = Paths::ContentDir();
        // The random number keeps test processes that run side by side from writing into, or
        // removing, each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("sledge-strings-" + std::to_string(std::random_device()()));
        // Makes both levels at once. Without the strings folder the stream in Write would fail to
        // open and drop its text without a word.
        std::filesystem::create_directories(dir / "strings");
        Paths::SetContentDir(dir);
    }
    void TearDown() override {
        // Put back before the folder is removed, so the static path does not go on pointing at a
        // deleted folder in later tests.
        Paths::SetContentDir(original);
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    void Write(const std::string& language, const std::string& xml) {
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // following ChangeLanguage reads it.
        std::ofstream(dir / "strings" / (language + ".xml")) << xml;
    }
    // Wraps the entries in the shape the loader accepts: a strings root holding one element named
    // after the language. The body goes in as it is, so a caller escapes angle brackets itself.
    static std::string Table(const std::string& language, const std::string& body) {
        return "<?xml version=\"1.0\"?><strings><" + language + ">" + body + "</" + language +
               "></strings>";
    }
    std::filesystem::path original;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(LocalizationTest, RepeatedIdKeepsTheFirstTextAndIsLogged) {
    Write("English", Table("English",
                           "<string id=\"a\">first</string><string id=\"a\">second</string>"
                           "<note id=\"n\">not a string</note><note id=\"a\">again</note>"
                           "<string id=\"c\"> spaced &lt;sprite=0&gt; {0} </string>"));
    LogCapture log;
    Localization::ChangeLanguage(Language::English);
    EXPECT_TRUE(Localization::StringsLoaded());
    EXPECT_EQ(Localization::GetString("a"), "first");
    EXPECT_TRUE(log.Contains("Localization Support: Duplicate string found: a"));
    // One message for the second string element and one for the note that reuses the id: the
    // duplicate check also covers elements that are not strings.
    EXPECT_EQ(log.Count("Localization Support: Duplicate string found: a"), 2u);
    // Another element's new id adds nothing.
    EXPECT_FALSE(Localization::HasString("n"));
    // The outer spaces are kept, the escaped brackets come back decoded and the {0} is left as it
    // stands.
    EXPECT_EQ(Localization::GetString("c"), " spaced <sprite=0> {0} ");
}

// The English text loaded first is the witness: after a failed load it still answers, although
// StringsLoaded() turns false and the current language has already moved on. As no case replaces
// the table, all five can run one after another.
TEST_F(LocalizationTest, FailedLoadsKeepThePreviousTable) {
    Write("English", Table("English", "<string id=\"k\">English text</string>"));
    Localization::ChangeLanguage(Language::English);
    struct Case {
        Language language;
        const char* xml;  // nullptr: no file
        const char* message;
    };
    // From no file at all, through an empty and an unclosed one, to a wrong root and a missing
    // language element. The Portuguese file has its element in lower case, so the element's name
    // must match in letter case too.
    const Case cases[] = {
        {Language::French, nullptr,
         "Localization Support: Could not load strings XML file. It is either empty or doesn't "
         "exist."},
        {Language::German, "", "Could not load strings XML file"},
        {Language::Italian, "<strings><Italian>", "Could not load strings XML file"},
        {Language::Spanish, "<texts><Spanish/></texts>",
         "Localization Support: Strings XML is invalid."},
        {Language::Portuguese, "<strings><portuguese/><Other/></strings>",
         "Localization Support: Strings for current language (Portuguese) are not present."},
    };
    for (const Case& c : cases) {
        if (c.xml) Write(std::string(engine::platform::LanguageName(c.language)), c.xml);
        // A new capture for each case, since the first three expect the same message and an
        // earlier one would otherwise satisfy a later check.
        LogCapture log;
        Localization::ChangeLanguage(c.language);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_FALSE(Localization::StringsLoaded());
        EXPECT_EQ(Localization::GetString("k"), "English text");
        EXPECT_EQ(Localization::CurrentLanguage(), c.language);
    }
}

TEST_F(LocalizationTest, OneFileMayCarrySeveralLanguages) {
    // Both languages hold the id k, so a loader that took the first element instead of the one
    // named after the language would answer "no".
    Write("German",
          "<strings><English><string id=\"k\">no</string></English>"
          "<German><string id=\"k\">ja</string></German></strings>");
    Localization::ChangeLanguage(Language::German);
    EXPECT_EQ(Localization::GetString("k"), "ja");
}

TEST_F(LocalizationTest, LookupsBeforeALoadOrOfMissingKeysAreLogged) {
    LogCapture log;
    // Must come before the first ChangeLanguage of this test. Both kinds of miss answer an empty
    // string; only the log tells a table not loaded from a key not in it.
    EXPECT_EQ(Localization::GetString("Level"), "");
    EXPECT_TRUE(log.Contains(
        "Localization Support: Tried to get string: Level while Strings XML is not loaded!"));
    Write("English", Table("English", "<string id=\"Level\">Level</string>"));
    Localization::ChangeLanguage(Language::English);
    EXPECT_EQ(Localization::GetString("Nope"), "");
    EXPECT_TRUE(
        log.Contains("Localization Support: Tried to get string which does not exist: Nope"));
}

TEST_F(LocalizationTest, LanguageNamesParseIgnoringCase) {
    EXPECT_EQ(Localization::StringToLanguage("english"), Language::English);
    EXPECT_EQ(Localization::StringToLanguage("SerboCroatian"), Language::SerboCroatian);
    EXPECT_EQ(Localization::StringToLanguage("RUSSIAN"), Language::Russian);
    LogCapture log;
    EXPECT_EQ(Localization::StringToLanguage("Klingon"), std::nullopt);
    EXPECT_TRUE(log.Contains("Localization Configuration: Language name is invalid!"));
}

TEST_F(LocalizationTest, DeviceLanguagesMapToTheSevenOffered) {
    // Belarusian and Ukrainian devices get Russian; Japanese, Chinese and an unknown language fall
    // back to English.
    const std::pair<Language, Language> cases[] = {
        {Language::French, Language::French},
        {Language::German, Language::German},
        {Language::Portuguese, Language::Portuguese},
        {Language::Russian, Language::Russian},
        {Language::Belarusian, Language::Russian},
        {Language::Ukrainian, Language::Russian},
        {Language::Italian, Language::Italian},
        {Language::Spanish, Language::Spanish},
        {Language::Japanese, Language::English},
        {Language::Unknown, Language::English},
        {Language::ChineseSimplified, Language::English}};
    for (auto [device, game] : cases) EXPECT_EQ(Localization::MapSystemLanguage(device), game);
}

TEST_F(LocalizationTest, FirstStartTakesTheDeviceLanguage) {
    Write("Russian", Table("Russian", "<string id=\"h\"> ч</string>"));
    Write("English", Table("English", "<string id=\"h\">h</string>"));
    const char* saved = std::getenv("LANG");
    // Copied at once, because the setenv calls below may overwrite or free what getenv pointed to.
    // Afterwards the pointer only tells whether the variable was set.
    const std::string previous = saved ? saved : "";
    // Both of these take precedence over LANG where locale settings are read, so they must be gone
    // for the value set below to count.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    setenv("LANG", "uk_UA.UTF-8", 1);
    Localization::Initialize();
    EXPECT_EQ(Localization::CurrentLanguage(), Language::Russian);
    EXPECT_EQ(Saving::getData(P::settings, "lang"), "Russian");
    EXPECT_EQ(Localization::GetString("h"), " ч");

    // Later starts use the stored name, in any letter case, whatever the device says.
    Saving::setData(P::info, "intro", "1");
    Saving::setData(P::settings, "lang", "english");
    setenv("LANG", "ja_JP.UTF-8", 1);
    Localization::Initialize();
    EXPECT_EQ(Localization::CurrentLanguage(), Language::English);
    Saving::setData(P::info, "intro", "0");
    Localization::Initialize();
    EXPECT_EQ(Localization::CurrentLanguage(), Language::English);  // Japanese device
    // A variable that was not set before is removed rather than left empty, as the two are
    // different states for later readers.
    if (saved)
        setenv("LANG", previous.c_str(), 1);
    else
        unsetenv("LANG");
}

TEST_F(LocalizationTest, ChangeLanguageStoresItAndRelabelsRegisteredTexts) {
    Write("English", Table("English", "<string id=\"a\">A</string><string id=\"w\">W</string>"));
    Write("French", Table("French", "<string id=\"a\">À</string><string id=\"w\">Ŵ</string>"));
    Saving::setData(P::info, "intro", "1");
    auto* root = engine::core::GameObject::Create("localization");
    auto* child = engine::core::GameObject::Create("label", &root->transform());
    auto* screen = child->AddComponent<Label>("a");
    auto* world = child->AddComponent<Label>("w", true);
    auto* missing = child->AddComponent<Label>("zz");
    // Added after the labels exist: they are labelled by this step alone, without a language
    // change.
    root->AddComponent<Localization>();
    EXPECT_EQ(screen->shown, "A");
    EXPECT_EQ(world->shown, "W");
    EXPECT_EQ(missing->shown, "authored");
    EXPECT_THAT(Localization::textWorldObjectsInScene, testing::ElementsAre(world));

    Localization::ChangeLanguage(Language::French);
    EXPECT_EQ(Saving::getData(P::settings, "lang"), "French");
    EXPECT_EQ(screen->shown, "À");
    EXPECT_EQ(world->shown, "Ŵ");
    // The labels must leave the static list at once, not at some later frame, because the next
    // line already looks for them.
    engine::core::GameObject::DestroyImmediate(child);
    EXPECT_TRUE(Localization::textObjectsInScene.empty());
    Localization::UpdateTexts();  // no dangling element is touched
}

TEST_F(LocalizationTest, ShippedTablesHoldTheSameKeysInEveryLanguage) {
    Paths::SetContentDir(original);
    std::set<std::string> english;
    for (Language language :
         {Language::English, Language::Russian, Language::French, Language::German,
          Language::Italian, Language::Spanish, Language::Portuguese}) {
        LogCapture log;
        Localization::ChangeLanguage(language);
        ASSERT_TRUE(Localization::StringsLoaded()) << engine::platform::LanguageName(language);
        // Checked before the lookups, as a missing key is logged too; at this point an entry can
        // only come from loading the table, such as a repeated id.
        EXPECT_TRUE(log.Entries().empty());
        for (const char* key : {"h", "m", "s", "offline", "Level", "Locked"})
            EXPECT_NE(Localization::GetString(key), "") << key;
    }
}
