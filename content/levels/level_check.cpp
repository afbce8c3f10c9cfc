/*
 * Reviews a folder of level files together with the travel map and collects what is wrong as a
 * list of problems. CheckLevels parses the level files first, then runs Review::Level on those
 * that parsed, and last Review::Map, which follows map entries into the levels by file name. Level
 * works mainly on the placements as written, while Dressing and ModeVariant look at the laid-out
 * level, which LoadedLevel works out once and keeps. Level and Map set file_ and lines_ before any
 * check runs, because Add uses them to tell where a problem lies.
 */
#include "content/levels/level_check.h"

#include "content/levels/ground_mesh.h"
#include "content/levels/json_lines.h"
#include "content/levels/level_layout.h"
#include "content/levels/map_table.h"
#include "content/levels/props.h"
#include "content/levels/track_path.h"
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace content::levels {
namespace {

namespace fs = std::filesystem;

constexpr float kSledgeWidth = 1.6f;  // the narrowest opening a sledge gets through
constexpr float kWallDepth = 2;       // blockers this close along the track form one wall
// A jump's flight: the fastest a sledge leaves a lip (as the rides show), and how high over the
// snow it may pass and still touch a crystal there.
constexpr float kJumpSpeed = 24;
constexpr float kCrystalTouch = 1.5f;
// In m/s², so the times in Flights are seconds and its heights metres.
constexpr float kGravity = 9.81f;
// On ice a press hardly turns the sledge: it keeps the line it came on, near the centre.
constexpr float kIceLine = 1;
// A crystal this close to a breakable's or an ice trap's look is taken only by running into it.
constexpr float kObstacleClear = 1;

// One level file as read. def stays empty when the loader refuses the file; the text is kept
// because JsonLines needs it to turn a field path into a line.
struct LoadedLevel {
    std::string file;
    std::string text;
    std::optional<LevelDefinition> def;
    std::optional<LevelLayout> layout;  // laid out on first need

    // Needs def to be set; Level and Map both reach it only for levels that parsed. The reference
    // points into this object, so it holds as long as the entry in the levels map does.
    const LevelLayout& Layout() {
        if (!layout) layout = LayOut(*def);
        return *layout;
    }
};

// Cut triggers stand on the track too, but past the finish line, where the finish's view runs.
bool OnTrack(ObjectKind kind) {
    return !OffTrack(kind) && kind != ObjectKind::CutTrigger;
}

// Where along the track a placement puts its objects, rows included.
std::vector<float> Spots(const Placement& pl) {
    std::vector<float> out;
    const float last = pl.every > 0 ? pl.to : pl.at;
    // Without every, the step of 1e9 ends the loop after one round. The 1e-3 keeps the last spot
    // when adding up the steps lands a hair beyond to.
    for (float s = pl.at; s <= last + 1e-3f; s += pl.every > 0 ? pl.every : 1e9f)
        for (int r = 0; r < pl.row; ++r) out.push_back(s + 2.5f * r);
    return out;
}

// The stretches a sledge flies over, too high to touch what stands on the snow: from each jump's
// lip to where a sledge leaving it at kJumpSpeed along the lip's rise comes down within
// kCrystalTouch of the track. A slower sledge lands sooner, so this covers every rider's flight.
struct Flight {
    float lip, landing;
};

std::vector<Flight> Flights(const TrackPath& path) {
    std::vector<Flight> out;
    const auto& sm = path.samples();
    // Starts at 1 because the direction off the lip needs the sample before it.
    for (size_t i = 1; i + 1 < sm.size(); ++i) {
        // Only the first gap sample after solid track is a lip; the other samples of the same gap
        // are passed over.
        if (!sm[i].gap || sm[i - 1].gap) continue;
        // The step from the last solid sample to the first gap sample gives the direction in which
        // the sledge leaves.
        const glm::vec3 rise = sm[i].centre - sm[i - 1].centre;
        const float len = glm::length(rise);
        // Two samples in one place give no direction, and the divisions below would be by zero.
        if (len < 1e-4f) continue;
        // Splits the speed into a part along the ground and a part upwards. A lip that rises 3 for
        // every 4 across has a slope length of 5, so ahead is 24 * 4 / 5 = 19.2 and up is 14.4.
        const float ahead = kJumpSpeed * glm::length(glm::vec2(rise.x, rise.z)) / len;
        const float up = kJumpSpeed * rise.y / len;
        // The flight begins at the height of the lip, below kCrystalTouch, so being low ends it
        // only after it has once been high.
        bool high = false;
        float s = sm[i].s;
        // Steps of 0.02 s move the sledge at most 0.48 m at kJumpSpeed, which bounds the error in
        // landing. A flight still high at the end of the path stops there.
        for (float t = 0; s < path.length(); t += 0.02f) {
            s = sm[i].s + ahead * t;
            const float above =
                sm[i].centre.y + up * t - 0.5f * kGravity * t * t - path.FrameAt(s).position.y;
            if (above >= kCrystalTouch)
                high = true;
            else if (high)
                break;
        }
        // A hop that stays under kCrystalTouch hides no crystal and is left out.
        if (high) out.push_back({sm[i].s, s});
    }
    return out;
}

bool OnIce(const TrackPath& path, float s) {
    const auto& sm = path.samples();
    // Finds the first sample beyond s; the one before it is the last at or before s and tells the
    // surface there. This needs the samples sorted by s. A place before the first sample counts as
    // not on ice.
    auto it = std::upper_bound(sm.begin(), sm.end(), s,
                               [](float v, const TrackSample& t) { return v < t.s; });
    return it != sm.begin() && std::prev(it)->surface == Surface::Ice;
}

// Rounds to whole metres for the messages, so two places less than a metre apart may read the
// same.
std::string Metres(float v) {
    return fmt::format("{:.0f} m", v);
}

// Runs the checks and gathers their problems. One Review serves the whole folder, so that problems
// keep the order of the checks and variantsSeen_ spans all map entries.
class Review {
  public:
    // The targets are kept by reference, so they must outlive the review.
    explicit Review(const ModeTargets& targets) : targets_(targets) {}

    void Level(LoadedLevel& lv) {
        lines_ = std::make_unique<JsonLines>(lv.text);
        file_ = lv.file;
        const LevelDefinition& def = *lv.def;
        for (size_t p = 0; p < def.parts.size(); ++p) {
            // The path has to name the key the file really uses, sections or parts, or LineOf
            // would be asked for a field that is not there.
            const std::string at = fmt::format("{}[{}]", def.endless ? "sections" : "parts", p);
            Part(def, def.parts[p], TrackPath(def.parts[p].track, def.width, {}), at);
            Dressing(lv, p, at);
        }
    }

    void Map(const std::string& mapFile, const std::string& mapText,
             const std::vector<MapEntry>& entries, std::map<std::string, LoadedLevel>& levels) {
        JsonLines mapLines(mapText);
        for (const MapEntry& e : entries) {
            const std::string at = fmt::format("levels[{}]", e.index);
            // Problems with the entry itself are reported against the map file and its lines. What
            // ModeVariant finds goes through Add instead and points into the level file.
            auto report = [&](const char* kind, const std::string& message) {
                problems.push_back({mapFile, mapLines.LineOf(at), at, kind, message});
            };
            // The levels are keyed by file name, extension included, so the scene name gets it
            // added for the search.
            auto it = levels.find(e.SceneName() + ".json");
            if (it == levels.end()) {
                report("scene", e.SceneName() + " has no level file (" + e.SceneName() + ".json)");
                continue;
            }
            LoadedLevel& lv = it->second;
            // Has to come before the next test, which reads def.
            if (!lv.def) {
                report("scene", e.SceneName() + " does not load");
                continue;
            }
            // Map entries lead to travel parts only. The cast turns a negative part into a huge
            // number, so this one comparison refuses it as well.
            if (lv.def->endless || size_t(e.part) >= lv.def->parts.size()) {
                report("part", fmt::format("{} has no part {} (it has {})", e.SceneName(), e.part,
                                           lv.def->endless ? 0 : lv.def->parts.size()));
                continue;
            }
            // Switches Add over to this level before its variants are checked; until then lines_
            // belongs to whichever level was reviewed last.
            lines_ = std::make_unique<JsonLines>(lv.text);
            file_ = lv.file;
            for (int d = 0; d < 3; ++d) ModeVariant(e, lv, d);
        }
    }

    // Public because CheckLevels adds the problems of files that do not load and returns the list
    // at the end.
    std::vector<LevelProblem> problems;

  private:
    // Needs file_ and lines_ to belong to the level that object is a path in, since the line is
    // looked up from that path.
    void Add(const std::string& object, const char* kind, const std::string& message) {
        problems.push_back({file_, lines_->LineOf(object), object, kind, message});
    }

    // Every part is a ride of its own, and so is every section of a cup, which a run may reach
    // or not: each carries the moving scenery that suits its time of day, in every mode (the
    // training level keeps to its lesson), and a part a cut trigger past its finish so that the
    // finish's view moves on.
    void Dressing(LoadedLevel& lv, size_t p, const std::string& at) {
        // Inside this class Part is the name of a method, which hides the type; the word struct is
        // what makes it mean the type here and below.
        const struct Part& part = lv.def->parts[p];
        const std::string objects = at + ".objects";
        // Only the objects shared by every mode count, and the trigger must lie strictly beyond
        // the finish: with a finish at 500 a trigger at 500 does not do.
        if (part.finish &&
            std::none_of(part.objects.begin(), part.objects.end(), [&](const Placement& pl) {
                return pl.kind == ObjectKind::CutTrigger && pl.at > *part.finish;
            }))
            Add(objects, "dressing",
                fmt::format("no cut trigger past the finish ({}): the finish's view stands still",
                            Metres(*part.finish)));
        // Comes after the cut trigger check, so the training level still has to pass that one.
        if (lv.def->name == "lvl_training") return;
        // Looks at the laid objects rather than the placements, so a kind counts only if the
        // layout really put one down. Laid parts are matched to defined parts by index.
        const LaidPart& laid = lv.Layout().parts[p];
        std::set<ObjectKind> has;
        for (const LaidObject& o : laid.objects) has.insert(o.kind);
        // The layout keeps spectators in a list of their own as well; either list satisfies the
        // check.
        if (!laid.spectators.empty()) has.insert(ObjectKind::Spectator);
        for (ObjectKind kind : MovingDressing(lv.def->palette))
            if (!has.count(kind))
                Add(objects, "dressing",
                    fmt::format("no {} among the objects of every mode: each part and cup "
                                "section shows each moving kind that suits its time of day",
                                ObjectKindName(kind)));
    }

    void Part(const LevelDefinition& def, const struct Part& part, const TrackPath& path,
              const std::string& at) {
        // Travel parts are ridden to their finish, sections to the end of their track.
        const float end = part.finish.value_or(path.length());
        Placements(part, path, end, part.objects, at + ".objects");
        for (size_t m = 0; m < 4; ++m)
            for (size_t d = 0; d < 3; ++d)
                Placements(part, path, end, part.modes[m][d],
                           fmt::format("{}.modes[{}][{}]", at, m, d));
        // Worked out once per part and shared by its crystal placements, as tracing each jump
        // takes many small steps.
        const std::vector<Flight> flights = Flights(path);
        // Index 3 is the crystal mode, as in kNeeds; the other modes have no target that counts
        // crystals.
        for (size_t d = 0; d < 3; ++d)
            for (size_t i = 0; i < part.modes[3][d].size(); ++i)
                OutOfReach(path, part.modes[3][d][i], flights,
                           fmt::format("{}.modes[3][{}][{}]", at, d, i));
        // Reach reads the part's finish, which the loader requires of travel parts and refuses for
        // sections.
        if (!def.endless) Reach(part, path, at);
    }

    void Placements(const struct Part& part, const TrackPath& path, float end, const Group& group,
                    const std::string& at) {
        for (size_t i = 0; i < group.size(); ++i) {
            const Placement& pl = group[i];
            const std::string object = fmt::format("{}[{}]", at, i);
            // Cars and animals are off-track kinds, so a placement goes through Crossing or
            // OnTheTrack but not both.
            if (pl.kind == ObjectKind::Car || pl.kind == ObjectKind::Animal)
                Crossing(part, path, pl, object);
            if (OnTrack(pl.kind)) OnTheTrack(part, path, end, pl, object);
        }
    }

    // The first spot of a placement that is off the ridden stretch or beside the track.
    void OnTheTrack(const struct Part& part, const TrackPath& path, float end, const Placement& pl,
                    const std::string& object) {
        const std::string what = ObjectKindName(pl.kind);
        // The loader limits at and to, but not where a row ends. With a finish at 499, a row of 3
        // from 495 has spots at 495, 497.5 and 500, and the last is reported here. The first bad
        // spot ends the check, so one placement gives one problem.
        for (float s : Spots(pl)) {
            if (s < part.start) {
                Add(object, "placement",
                    fmt::format("{} at {} stands behind the start ({}), where no run passes", what,
                                Metres(s), Metres(part.start)));
                return;
            }
            if (s > end) {
                Add(object, "placement",
                    fmt::format("{} at {} lies past the {} ({})", what, Metres(s),
                                part.finish ? "finish" : "end of the section", Metres(end)));
                return;
            }
            // Uses the width at this very spot, where the loader compares x with the widest place
            // of the part.
            const float halfWidth = path.FrameAt(s).halfWidth;
            if (std::abs(pl.x) > halfWidth) {
                Add(object, "placement",
                    fmt::format("{} at {} stands {:.1f} m off the centre, outside the track "
                                "({:.1f} m wide there)",
                                what, Metres(s), pl.x, 2 * halfWidth));
                return;
            }
        }
    }

    // A crystal counts towards the mode's target: one the sledge can only fly over, or one off
    // the line on ice, where steering hardly bites, makes the target a share of fewer crystals
    // than the counter shows.
    void OutOfReach(const TrackPath& path, const Placement& pl, const std::vector<Flight>& flights,
                    const std::string& object) {
        if (pl.kind != ObjectKind::Crystal) return;
        for (float s : Spots(pl)) {
            // Both ends of a flight belong to it, so a crystal right at the lip is refused too.
            for (const Flight& f : flights)
                if (s >= f.lip && s <= f.landing) {
                    Add(object, "placement",
                        fmt::format("crystal at {} lies under the flight off the jump at {}: a "
                                    "sledge is in the air up to {}, too high to take it",
                                    Metres(s), Metres(f.lip), Metres(f.landing)));
                    return;
                }
            // The furthest the crystal may come to lie from the centre. On ice x -0.5 with spread
            // 0.5 gives 1.0 and passes, while spread 0.8 gives 1.3 and is reported.
            const float off = std::abs(pl.x) + pl.spread;
            if (off > kIceLine && OnIce(path, s)) {
                Add(object, "placement",
                    fmt::format("crystal at {} lies on ice up to {:.1f} m off the centre: a sledge "
                                "on ice keeps its line, so a crystal there stands within {:.0f} m "
                                "of the centre",
                                Metres(s), off, kIceLine));
                return;
            }
        }
    }

    // A car drives across once its trigger is passed; an animal runs whenever it is seen, with
    // nothing to wake it. Either way the sledge must not meet it on the track unannounced.
    void Crossing(const struct Part& part, const TrackPath& path, const Placement& pl,
                  const std::string& object) {
        // Where the way first meets the track, or stays empty if it keeps beside it. The points
        // are taken in their order, and the search stops at the first that counts.
        std::optional<float> cross;
        for (size_t k = 0; k < pl.path.size() && !cross; ++k) {
            // The first number is metres along the track from the placement's own at, the second
            // metres across from the centre.
            const auto [along, x] = pl.path[k];
            // The banks count as track here, so the way must stay clear of them too.
            const float reach = path.FrameAt(pl.at + along).halfWidth + kBankWidth;
            const bool onTrack = std::abs(x) <= reach;
            // Catches a way that leaps the track between two points. From [0, -30] to [10, 30]
            // with a reach of 10, neither point is on the track, but the sign of x changes; the
            // crossing is then put at the earlier point.
            const bool over = k + 1 < pl.path.size() && (x < 0) != (pl.path[k + 1][1] < 0);
            if (onTrack || over) cross = pl.at + along;
        }
        if (!cross) return;
        // Having no trigger, an animal fails as soon as it crosses at all; only cars go on to the
        // trigger test.
        if (pl.kind == ObjectKind::Animal) {
            Add(object, "crossing",
                fmt::format("the animal's way crosses the track at {}; animals run with no "
                            "trigger, so their way must stay beside the track",
                            Metres(*cross)));
            return;
        }
        const float trigger = pl.at - TriggerLead(pl.kind);
        // The trigger has to lie on the ridden stretch and before the crossing. Behind the start
        // no sledge would pass it, and at or after the crossing the sledge would be there before
        // the car is woken.
        if (trigger < part.start || trigger >= *cross)
            Add(object, "crossing",
                fmt::format("the car crosses the track at {} without a trigger the sledge passes "
                            "first (its trigger is at {}, the start at {})",
                            Metres(*cross), Metres(trigger), Metres(part.start)));
    }

    // Blockers that leave no opening wide enough for a sledge cut off what lies beyond them.
    std::optional<float> Wall(const TrackPath& path, const Group& a, const Group& b,
                              std::string& names, const std::string& aAt,
                              const std::string& bAt) const {
        // A blocker as the strip it covers across the track, from x0 to x1, at distance s along
        // it. The name is its field path, for the message.
        struct Block {
            float s, x0, x1;
            std::string name;
        };
        std::vector<Block> blocks;
        auto collect = [&](const Group& g, const std::string& at) {
            for (size_t i = 0; i < g.size(); ++i) {
                if (g[i].kind != ObjectKind::Blocker) continue;
                const float half = BlockerHalfWidth(g[i].model);
                for (float s : Spots(g[i]))
                    blocks.push_back(
                        {s, g[i].x - half, g[i].x + half, fmt::format("{}[{}]", at, i)});
            }
        };
        // The two lists are joined because a wall may be made of shared blockers and a mode's own
        // together.
        collect(a, aAt);
        collect(b, bAt);
        // Sorted along the track, so the first wall found is the nearest to the start.
        std::sort(blocks.begin(), blocks.end(), [](auto& l, auto& r) { return l.s < r.s; });
        for (size_t i = 0; i < blocks.size(); ++i) {
            std::vector<Block> near;
            // The window reaches forward only. That is enough, since each blocker opens a window
            // of its own and any group within kWallDepth is met whole from its first member.
            for (size_t j = i; j < blocks.size() && blocks[j].s - blocks[i].s <= kWallDepth; ++j)
                near.push_back(blocks[j]);
            std::sort(near.begin(), near.end(), [](auto& l, auto& r) { return l.x0 < r.x0; });
            const float half = path.FrameAt(blocks[i].s).halfWidth;
            // Sweeps from the left edge to the right, with free as the point up to which the track
            // is closed. At half width 5, strips -5 to -1 and 0 to 5 leave an opening of 1 m,
            // which is a wall; if the second begins at 1, the 2 m opening lets a sledge through.
            float free = -half, widest = 0;
            for (const Block& k : near) {
                widest = std::max(widest, k.x0 - free);
                // The larger end is kept, so a narrow blocker within the reach of a wide one does
                // not open the track again.
                free = std::max(free, k.x1);
            }
            // The opening between the last blocker and the right edge is measured after the loop,
            // as no strip follows it.
            widest = std::max(widest, half - free);
            if (widest >= kSledgeWidth) continue;
            // Names all blockers of the window, from left to right. The list is filled only when a
            // wall is returned.
            for (const Block& k : near) names += (names.empty() ? "" : ", ") + k.name;
            return blocks[i].s;
        }
        return std::nullopt;
    }

    // Half of the look's size along x, taken as its reach to either side. The widths are kept for
    // the life of the program, so a look is fetched once per model however many lists use it.
    static float BlockerHalfWidth(const std::string& model) {
        static std::map<std::string, float> halves;
        auto it = halves.find(model);
        if (it == halves.end())
            it =
                halves.emplace(model, ObjectLook(ObjectKind::Blocker, model)->bounds().size().x / 2)
                    .first;
        return it->second;
    }

    void Reach(const struct Part& part, const TrackPath& path, const std::string& at) {
        // Looks for a wall in the shared objects plus one extra list and tells whether it cuts off
        // a marker.
        auto check = [&](const Group& extra, const std::string& extraAt) {
            std::string names;
            const auto wall = Wall(path, part.objects, extra, names, at + ".objects", extraAt);
            if (!wall) return false;
            // Runs through the checkpoints and then, one past the last, the finish. They are in
            // riding order, so only the first marker behind the wall is reported: with checkpoints
            // at 200 and 400 and a wall at 300, that is the one at 400.
            for (size_t c = 0; c <= part.checkpoints.size(); ++c) {
                const bool finish = c == part.checkpoints.size();
                const float s = finish ? *part.finish : part.checkpoints[c];
                // A marker at or before the wall can still be reached.
                if (s <= *wall) continue;
                const std::string object =
                    finish ? at + ".finish" : fmt::format("{}.checkpoints[{}]", at, c);
                Add(object, "checkpoint",
                    fmt::format("{} at {} cannot be reached: blockers close the track at {} ({})",
                                finish ? "the finish" : "the checkpoint", Metres(s), Metres(*wall),
                                names));
                return true;
            }
            return false;
        };
        // Shared blockers stand in all twelve variants, so a wall made of them alone is reported
        // once and the variants are skipped.
        if (check({}, "")) return;
        for (size_t m = 0; m < 4; ++m)
            for (size_t d = 0; d < 3; ++d)
                check(part.modes[m][d], fmt::format("{}.modes[{}][{}]", at, m, d));
    }

    void ModeVariant(const MapEntry& e, LoadedLevel& lv, int d) {
        // What a variant must hold, indexed by the entry's type. Type 0 returns before its entry
        // is used, so it asks for nothing.
        static constexpr ObjectKind kNeeds[4] = {ObjectKind::Coin, ObjectKind::Time,
                                                 ObjectKind::Gate, ObjectKind::Crystal};
        if (e.type == 0) return;
        const ObjectKind kind = kNeeds[e.type];
        const LaidPart& laid = lv.Layout().parts[size_t(e.part)];
        int count = 0;
        // Shared objects count along with the variant's own, since both are there during the ride.
        for (const LaidGroup* g : {&laid.objects, &laid.modes[size_t(e.type)][size_t(d)]})
            count += int(std::count_if(g->begin(), g->end(),
                                       [kind](const LaidObject& o) { return o.kind == kind; }));
        // Starts with parts because Map has already turned endless levels away.
        const std::string object = fmt::format("parts[{}].modes[{}][{}]", e.part, e.type, d);
        // The file name is part of the key, as the same field path occurs in other levels. The
        // first entry that leads to a variant gives its name to the message.
        if (!variantsSeen_.insert(lv.file + object).second) return;  // another entry rides it too
        const std::string entry =
            fmt::format("map entry {} (mode {}, difficulty {})", e.index, e.type, d + 1);
        const std::string what =
            kind == ObjectKind::Time ? "time pickups" : std::string(ObjectKindName(kind)) + "s";
        // Returns here so that an empty variant is not also reported for missing its target.
        if (count == 0) {
            Add(object, "mode", fmt::format("{}: the variant has no {}", entry, what));
            return;
        }
        const struct Part& part = lv.def->parts[size_t(e.part)];
        if (e.type == 1) {
            // The clock if every pickup is taken. With 20 s at the start and 4 s per pickup, 5
            // pickups give 40 s, just enough for 600 m at 15 m/s; 4 give 36 s and are reported.
            const int seconds = targets_.timeStart + count * targets_.timeAdd[size_t(d)];
            const float needed = (*part.finish - part.start) / kTopRideSpeed;
            if (seconds < needed)
                Add(object, "targets",
                    fmt::format("{}: {} time pickups give {} s, the run takes at least {:.0f} s",
                                entry, count, seconds, needed));
        } else if (e.type == 2 && count < kMinGates) {
            Add(object, "targets",
                fmt::format("{}: {} gates, a gate run needs at least {}", entry, count, kMinGates));
        } else if (e.type == 3) {
            // Whole-number division rounds down: 50 percent of 5 crystals is 2, below
            // kMinCrystalTarget, while 6 crystals give 3 and pass.
            const int target = targets_.crystalPercent[size_t(d)] * count / 100;
            if (target < kMinCrystalTarget)
                Add(object, "targets",
                    fmt::format("{}: {} crystals give a target of {}, at least {} are needed",
                                entry, count, target, kMinCrystalTarget));
            ClearOfObstacles(part, laid, d, object);
        }
    }

    // A crystal at a breakable or an ice trap costs a life to take, so a rider leaves it: it
    // stands at least kObstacleClear from their looks. The crystals are the variant's laid ones,
    // in the order of their placements' spots (none lies over a gap).
    void ClearOfObstacles(const struct Part& part, const LaidPart& laid, int d,
                          const std::string& object) {
        const Group& group = part.modes[3][size_t(d)];
        const LaidGroup& crystals = laid.modes[3][size_t(d)];
        // Walks the laid crystals in step with the spots, to find which placement each came from.
        size_t next = 0;
        for (size_t i = 0; i < group.size(); ++i)
            for (float s : Spots(group[i])) {
                // Something other than a crystal, or running out of laid crystals, would put the
                // two lists out of step, and problems would name the wrong placement; the check
                // ends there.
                if (group[i].kind != ObjectKind::Crystal || next >= crystals.size()) return;
                // A spot over a gap has no laid crystal, so next must not move on.
                if (laid.path.FrameAt(s).gap) continue;
                const LaidObject& crystal = crystals[next++];
                for (const LaidObject& o : laid.objects) {
                    if (o.kind != ObjectKind::Breakable && o.kind != ObjectKind::IceTrap) continue;
                    const float gap = DistanceToLook(crystal.pose.position, o);
                    if (gap >= kObstacleClear) continue;
                    const TrackFrame f = laid.path.FrameAt(s);
                    // The obstacle's distance from the centre line, signed: positive towards the
                    // frame's right, negative to the left.
                    const float x = glm::dot(o.pose.position - f.position, f.right);
                    const std::string what = std::string(ObjectKindName(o.kind)) +
                                             (o.model.empty() ? "" : " (" + o.model + ")");
                    Add(fmt::format("{}[{}]", object, i), "placement",
                        fmt::format("crystal at {} stands {:.1f} m from the {} {:.1f} m off the "
                                    "centre: taking it costs a life",
                                    Metres(s), gap, what, x));
                    // One crystal is reported per variant, the first in the order of its
                    // placements.
                    return;
                }
            }
    }

    // How far a point lies from an object's look, across the ground.
    static float DistanceToLook(const glm::vec3& p, const LaidObject& o) {
        const engine::render::Bounds box = ObjectLook(o.kind, o.model)->bounds();
        const float yaw = glm::radians(o.pose.yaw);
        // Turns the offset by the object's yaw into its own axes, so its bounds can be used as a
        // plain box. Height is left out.
        const glm::vec3 d = p - o.pose.position;
        const glm::vec2 local(d.x * std::cos(yaw) - d.z * std::sin(yaw),
                              d.x * std::sin(yaw) + d.z * std::cos(yaw));
        // How far the point lies beyond the box on each axis, 0 where it is within. With half
        // sizes 1 and 0.5, a point 4 and 4.5 from the box's centre is 3 and 4 outside, a distance
        // of 5; a point over the box gives 0.
        const glm::vec2 outside =
            glm::max(glm::abs(local - glm::vec2(box.center().x, box.center().z)) -
                         glm::vec2(box.size().x, box.size().z) * 0.5f,
                     glm::vec2(0));
        return glm::length(outside);
    }

    const ModeTargets& targets_;
    // File name and field path of the variants already checked through some map entry.
    std::set<std::string> variantsSeen_;
    std::string file_;
    // Replaced for each level in turn, and empty until Level or Map first sets it.
    std::unique_ptr<JsonLines> lines_;
};

// Read as bytes, so offsets and line counts match the file. A file that cannot be opened gives
// empty text, and the parser is left to deal with it.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

std::vector<ObjectKind> MovingDressing(Palette palette) {
    // Dressing reports missing kinds in the order of this list.
    std::vector<ObjectKind> kinds = {
        ObjectKind::Rolling,   ObjectKind::Vehicle,    ObjectKind::Car,     ObjectKind::Animal,
        ObjectKind::Spectator, ObjectKind::Helicopter, ObjectKind::Pennants};
    if (palette != Palette::Night) kinds.push_back(ObjectKind::Windmill);
    return kinds;
}

std::string LevelProblem::Text() const {
    if (kind == "file") return message;  // the loader's own message names the file and line
    std::string out = file;
    // A problem with no line leaves the number out. A full text reads like "lvl_05.json:12:
    // parts[0].objects[3]: message".
    if (line > 0) out += ":" + std::to_string(line);
    if (!object.empty()) out += ": " + object;
    return out + ": " + message;
}

std::vector<LevelProblem> CheckLevels(const std::string& folder, const ModeTargets& targets) {
    Review review(targets);
    std::map<std::string, LoadedLevel> levels;  // by file name, in name order
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty listing instead of an exception; the
    // error is reported after the loop.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The map lies in the same folder but has a format of its own, read further down.
        if (entry.path().extension() != ".json" || name == "map.json") continue;
        LoadedLevel lv{name, ReadText(entry.path())};
        LoadResult loaded = ParseLevelDefinition(lv.text, name);
        if (loaded.level)
            lv.def = std::move(loaded.level);
        else
            review.problems.push_back({name, 0, "", "file", loaded.error});
        // Refused levels are kept too, so that Map can tell a scene that does not load from one
        // without a file.
        levels.emplace(name, std::move(lv));
    }
    if (ec) review.problems.push_back({folder, 0, "", "file", "cannot list the folder"});
    // Runs in name order, so these problems do not depend on how the system lists the folder.
    for (auto& [name, lv] : levels)
        if (lv.def) review.Level(lv);
    const fs::path mapPath = fs::path(folder) / "map.json";
    if (!fs::exists(mapPath)) {
        review.problems.push_back({"map.json", 0, "", "file", "map.json:0: cannot open the file"});
        // Without a map the problems of the levels themselves are still returned.
        return review.problems;
    }
    const std::string mapText = ReadText(mapPath);
    MapTable map = ParseMapTable(mapText, "map.json");
    // The entries are followed only if the whole table was read.
    if (!map.error.empty())
        review.problems.push_back({"map.json", 0, "", "file", map.error});
    else
        review.Map("map.json", mapText, map.entries, levels);
    return review.problems;
}

}  // namespace content::levels
