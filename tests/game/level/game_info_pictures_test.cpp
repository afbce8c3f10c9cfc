// The chosen level's pictures: one for every mode, every level scene of the map and every cup,
// drawn once and kept, and different from one level to the next.
#include "content/levels/map_table.h"
#include "engine/platform/paths.h"
#include "engine/ui/sprite.h"
#include "game/level/game_info.h"
#include "tests/support/engine_test.h"

#include <set>

namespace {

using game::level::GameInfo;

// Compares what GameInfo's picture getters return in two ways: pointers show whether a repeated
// request gets the kept sprite, and pixel contents show whether two level scenes really look
// different. The scene numbers come from the map table, so a level added there is covered without
// editing the test.
class GameInfoPictures : public testing_support::EngineTest {};

TEST_F(GameInfoPictures, EveryModeHasItsOwnPictureAndTheStarsTwoStates) {
    std::set<const engine::ui::Sprite*> seen;
    for (int type = 0; type < 4; ++type) {
        auto s = GameInfo::GetSprGameType(type);
        ASSERT_NE(s, nullptr) << "mode " << type;
        // Bare addresses are stored, so four distinct entries mean four sprites only while
        // GameInfo keeps each one alive.
        seen.insert(s.get());
    }
    EXPECT_EQ(seen.size(), 4u);
    // Without an argument the getter must follow this field.
    GameInfo::type = 2;
    EXPECT_EQ(GameInfo::GetSprGameType(), GameInfo::GetSprGameType(2));
    ASSERT_NE(GameInfo::GetSprStar(0), nullptr);
    ASSERT_NE(GameInfo::GetSprStar(1), nullptr);
    EXPECT_NE(GameInfo::GetSprStar(0), GameInfo::GetSprStar(1));
}

TEST_F(GameInfoPictures, EveryLevelSceneOfTheMapAndEveryCupHasAScreen) {
    const auto map =
        content::levels::LoadMapTable(engine::platform::Paths::Content("levels/map.json").string());
    ASSERT_TRUE(map.error.empty()) << map.error;
    std::set<int> scenes{0};  // the training level
    // A scene listed twice counts once, which the size comparison below relies on.
    for (const auto& e : map.entries) scenes.insert(e.scene);
    std::set<std::vector<uint8_t>> looks;
    for (int scene : scenes) {
        auto s = GameInfo::GetSprLvlScreen(scene);
        ASSERT_NE(s, nullptr) << "level " << scene;
        ASSERT_NE(s->texture, nullptr);
        EXPECT_EQ(GameInfo::GetSprLvlScreen(scene), s) << "drawn again";
        looks.insert(s->texture->pixels());
    }
    EXPECT_EQ(looks.size(), scenes.size()) << "two levels share a screen";
    for (int cup = 0; cup < 8; ++cup) {
        auto s = GameInfo::GetSprCupScreen(cup);
        ASSERT_NE(s, nullptr) << "cup " << cup;
        // Cup 3 and level 3 share a number but must not share a picture.
        EXPECT_NE(s, GameInfo::GetSprLvlScreen(cup));
    }
}

}  // namespace
