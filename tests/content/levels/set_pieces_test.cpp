// Set pieces: the loader refuses ones that cannot stand where they are asked to, and the layout
// turns each into the scenery, spectators and solid walls it promises, the same on every load.
#include "content/levels/set_pieces.h"
#include "content/levels/level_definition.h"
#include "content/levels/level_layout.h"
#include "content/levels/props.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace content::levels {
namespace {

// 100 m of snow, a 40 m bridge, a jump at 180 m, then a long run-out.
std::string LevelWith(const std::string& pieces, const std::string& palette = "night") {
    return R"({
  "name": "lvl_test", "palette": ")" +
           palette + R"(", "width": 12,
  "parts": [{
    "track": [
      {"type": "straight", "length": 100, "slope": 10},
      {"type": "straight", "length": 40, "surface": "bridge"},
      {"type": "straight", "length": 40},
      {"type": "jump", "ramp": 10, "height": 1, "gap": 5},
      {"type": "straight", "length": 200}
    ],
    "start": 20, "finish": 300,
    "pieces": [)" +
           pieces + R"(]
  }]
})";
}

LevelLayout Laid(const std::string& pieces) {
    LoadResult r = ParseLevelDefinition(LevelWith(pieces), "pieces.json");
    EXPECT_TRUE(r.level) << r.error;
    return r.level ? LayOut(*r.level) : LevelLayout{};
}

size_t Count(const LaidPart& part, SceneryKind kind) {
    return std::count_if(part.scenery.begin(), part.scenery.end(),
                         [&](const SceneryItem& i) { return i.kind == kind; });
}

TEST(SetPieces, PiecesThatCannotStandThereAreRefusedWithTheFieldNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"piece": "castle", "at": 10, "to": 50})", "pieces[0].piece: 'castle' is not one of"},
        {R"({"piece": "forest", "at": 50, "to": 52})", "pieces[0].to: must lie at least 4 m"},
        {R"({"piece": "forest", "at": 50, "to": 900})", "pieces[0].to: must lie in"},
        {R"({"piece": "tunnel", "at": 150, "to": 200})",
         "pieces[0].to: a tunnel may not hold the gap of a jump"},
        {R"({"piece": "bridge", "at": 90, "to": 130})",
         "pieces[0].at: the track under a bridge must be of surface bridge"},
        {R"({"piece": "tunnel", "at": 20, "to": 60, "side": "left"})",
         "pieces[0].side: this piece spans the whole track"},
        {R"({"piece": "pass", "at": 20, "to": 60, "every": 8})",
         "pieces[0].every: this piece has its own spacing"},
        {R"({"piece": "lamps", "at": 20, "to": 60, "look": "boards"})",
         "pieces[0].look: only walls choose a look"},
        {R"({"piece": "wall", "at": 20, "to": 60, "look": "glass"})",
         "pieces[0].look: 'glass' is not one of"},
        {R"({"piece": "lift", "at": 20, "to": 90, "side": "up"})", "pieces[0].side: 'up'"},
    };
    for (const auto& [piece, expected] : cases) {
        LoadResult r = ParseLevelDefinition(LevelWith(piece), "bad.json");
        EXPECT_FALSE(r.level) << piece;
        EXPECT_NE(r.error.find(expected), std::string::npos) << "got: " << r.error;
        EXPECT_EQ(r.error.rfind("bad.json:", 0), 0u) << r.error;
    }
    LoadResult r = ParseLevelDefinition(LevelWith("", "evening"), "bad.json");
    EXPECT_NE(r.error.find("palette: 'evening' is not one of: dawn, dusk, morning, night, noon"),
              std::string::npos)
        << r.error;
}

TEST(SetPieces, EachPieceLaysWhatItPromises) {
    struct Case {
        const char* piece;
        SceneryKind kind;   // what must appear
        size_t spectators;  // at least, beside the start's and finish's
        bool lights;
    };
    const Case cases[] = {
        {R"({"piece": "village", "at": 20, "to": 100})", SceneryKind::House, 6, true},
        {R"({"piece": "lamps", "at": 20, "to": 100, "every": 20})", SceneryKind::Lamp, 0, true},
        {R"({"piece": "pass", "at": 20, "to": 100})", SceneryKind::Cliff, 0, false},
        {R"({"piece": "tunnel", "at": 200, "to": 260})", SceneryKind::Portal, 0, true},
        {R"({"piece": "bridge", "at": 100, "to": 140})", SceneryKind::Post, 0, false},
        {R"({"piece": "lift", "at": 20, "to": 160, "side": "left"})", SceneryKind::Chair, 0, false},
        {R"({"piece": "lake", "at": 190, "to": 280})", SceneryKind::Banner, 2, false},
        {R"({"piece": "forest", "at": 20, "to": 100})", SceneryKind::Tree, 0, false},
    };
    const size_t usual = Laid("").parts[0].spectators.size();
    for (const Case& c : cases) {
        const LevelLayout layout = Laid(c.piece);
        ASSERT_EQ(layout.parts.size(), 1u) << c.piece;
        const LaidPart& part = layout.parts[0];
        EXPECT_GT(Count(part, c.kind), 0u) << c.piece;
        EXPECT_GE(part.spectators.size(), usual + c.spectators) << c.piece;
        EXPECT_EQ(!part.lights.empty(), c.lights) << c.piece;
    }
    // Lamplight falls only at night; by day it would pale the snow.
    LoadResult day =
        ParseLevelDefinition(LevelWith(R"({"piece": "village", "at": 20, "to": 100})", "noon"), "");
    ASSERT_TRUE(day.level) << day.error;
    EXPECT_TRUE(LayOut(*day.level).parts[0].lights.empty());
    // Villages, lakes and passes clear the ground of the usual trees; forests crowd it.
    const std::vector<SetPiece> pieces{{PieceKind::Village, 20, 100},
                                       {PieceKind::Forest, 150, 200, Side::Left}};
    EXPECT_EQ(TreeFactor(pieces, 60, 1), 0);
    EXPECT_GT(TreeFactor(pieces, 170, -1), 1);
    EXPECT_EQ(TreeFactor(pieces, 170, 1), 1);
}

// A wall's inner face stands on the track's edge, solid, on one side only when asked.
TEST(SetPieces, WallsAreSolidOnTheEdgeTheyGuard) {
    auto wallTriangles = [](const LevelLayout& l, GroundTag tag) {
        return l.parts[0].ground.walls[static_cast<int>(tag)].indices.size() / 3;
    };
    const LevelLayout bare = Laid("");
    const LevelLayout right = Laid(R"({"piece": "wall", "at": 30, "to": 90, "side": "right"})");
    const LevelLayout both = Laid(R"({"piece": "wall", "at": 30, "to": 90})");
    const LevelLayout boards = Laid(R"({"piece": "bridge", "at": 100, "to": 140})");
    const size_t one = wallTriangles(right, GroundTag::Snow) - wallTriangles(bare, GroundTag::Snow);
    EXPECT_GT(one, 40u) << "two triangles per 2 m row over 60 m";
    EXPECT_EQ(wallTriangles(both, GroundTag::Snow) - wallTriangles(bare, GroundTag::Snow), 2 * one);
    EXPECT_GT(wallTriangles(boards, GroundTag::Plain), wallTriangles(bare, GroundTag::Plain))
        << "a bridge's railings are of boards";
    // The right wall lies just beyond the right edge; where it begins it swings in from the
    // bank's outer edge, so a sledge up on the bank there is led back onto the track.
    const TriangleMesh& snow = right.parts[0].ground.walls[0];
    const size_t first = bare.parts[0].ground.walls[0].positions.size();
    float widest = 0;
    for (size_t i = first; i < snow.positions.size(); ++i) {
        const glm::vec3& p = snow.positions[i];
        widest = std::max(widest, p.x);
        EXPECT_LE(p.x, 6 + kBankWidth + 0.05f) << i;
        EXPECT_GE(p.x, 6 + kWallOffset - 0.05f) << i;
        if (p.z > 30 + kWallFlare + 2) {
            EXPECT_NEAR(p.x, 6 + kWallOffset, 0.05f) << i;
        }
    }
    EXPECT_GT(widest, 6 + kBankWidth - 0.5f);
}

// A pass's cliffs stand past the banks: a camera behind a sledge riding up on a bank must not
// end up inside the rock. The reach the layout keeps clear is the cliff's own.
TEST(SetPieces, APassLeavesTheBanksFree) {
    engine::render::MeshBuilder lit, glow;
    AddScenery({lit, glow}, {SceneryKind::Cliff, glm::vec3(0), 0, 1});
    float reach = 0;
    for (const glm::vec3& p : lit.Build()->positions) reach = std::max(reach, std::hypot(p.x, p.z));
    EXPECT_LE(reach, kCliffReach + 0.01f);
    EXPECT_GT(reach, kCliffReach - 0.5f) << "the reach kept clear is not much more than needed";

    const LevelLayout layout = Laid(R"({"piece": "pass", "at": 20, "to": 100})");
    size_t cliffs = 0;
    for (const SceneryItem& c : layout.parts[0].scenery) {
        if (c.kind != SceneryKind::Cliff) continue;
        ++cliffs;
        EXPECT_GE(std::abs(c.position.x) - kCliffReach * c.scale, 6 + kBankWidth) << c.position.z;
    }
    EXPECT_GT(cliffs, 20u);
}

TEST(SetPieces, TheSameFileLaysTheSameWorld) {
    const std::string pieces =
        R"({"piece": "village", "at": 20, "to": 100}, {"piece": "forest", "at": 190, "to": 280},
           {"piece": "lift", "at": 20, "to": 160})";
    const LevelLayout a = Laid(pieces), b = Laid(pieces);
    ASSERT_EQ(a.parts[0].scenery.size(), b.parts[0].scenery.size());
    for (size_t i = 0; i < a.parts[0].scenery.size(); ++i) {
        EXPECT_EQ(a.parts[0].scenery[i].position, b.parts[0].scenery[i].position);
        EXPECT_EQ(a.parts[0].scenery[i].variant, b.parts[0].scenery[i].variant);
    }
    EXPECT_EQ(a.parts[0].spectators.size(), b.parts[0].spectators.size());
}

}  // namespace
}  // namespace content::levels
