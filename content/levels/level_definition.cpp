/*
 * Turns the JSON text of a level into a LevelDefinition, or into one error message with file and
 * line. Reader walks the document from the top, wrapping its objects in Fields, which refuses
 * unknown keys and checks types and ranges. The first fault throws a FieldError with the path of
 * the field, and ParseLevelDefinition catches it and looks up the line. Order matters: a part's
 * track is read before whatever is measured along it, and all sections before the groups that
 * refer to them.
 */
#include "content/levels/level_definition.h"

#include "content/levels/ground_mesh.h"
#include "content/levels/json_lines.h"
#include "content/levels/track_path.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

namespace content::levels {
namespace {

using nlohmann::json;

// How a fault travels from deep in the reader to ParseLevelDefinition. The path is what JsonLines
// turns into a line number, so it must be spelled just as Child and Index build it.
struct FieldError {
    std::string path;
    std::string message;
};

// Does not return, and callers build on that: the code after a failed check may take the value as
// good.
[[noreturn]] void Fail(const std::string& path, std::string message) {
    throw FieldError{path, std::move(message)};
}

// At the top level the path is empty and the key stands alone, as "name"; deeper down it gives
// "parts[0].track".
std::string Child(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
// Counts from 0, so the first part is "parts[0]".
std::string Index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Reads one JSON object, refusing fields it does not know so that typos are caught.
class Fields {
  public:
    // Checks the keys before any value is read. A misspelt optional field would otherwise go
    // unnoticed and leave its default in place.
    Fields(const json& j, std::string path, std::set<std::string> known)
        : j_(j), path_(std::move(path)) {
        if (!j.is_object()) Fail(path_, "must be an object");
        for (auto& [key, value] : j.items())
            if (!known.count(key)) Fail(Child(path_, key), "unknown field");
    }
    bool Has(const std::string& key) const { return j_.contains(key); }
    std::string PathOf(const std::string& key) const { return Child(path_, key); }
    // The way to a required field: Number without a fallback, Text, Choice and Array all come
    // through here, so a missing field gives the same message for each.
    const json& Raw(const std::string& key) const {
        if (!Has(key)) Fail(PathOf(key), "is missing");
        return j_.at(key);
    }
    float Number(const std::string& key, float lo, float hi) const {
        return InRange(Raw(key), PathOf(key), lo, hi);
    }
    // Read as a double and checked before it becomes a float, which could not hold it.
    static float InRange(const json& v, const std::string& path, float lo, float hi) {
        if (!v.is_number()) Fail(path, "must be a number");
        const double d = v.get<double>();
        // Written as a negated test so that a value which compares false with everything fails as
        // well.
        if (!(d >= lo && d <= hi))
            Fail(path, "must lie in [" + Str(lo) + ", " + Str(hi) + "], got " + Str(d));
        return static_cast<float>(d);
    }
    // The fallback is not checked against the range. Callers use that to tell a field left out:
    // every has a least value of 2 but falls back to 0.
    float Number(const std::string& key, float lo, float hi, float fallback) const {
        return Has(key) ? Number(key, lo, hi) : fallback;
    }
    int Integer(const std::string& key, int lo, int hi, int fallback) const {
        // As with Number, the fallback may lie outside the range; GroupOf passes -1 to notice a
        // missing section.
        if (!Has(key)) return fallback;
        const json& v = Raw(key);
        if (!v.is_number_integer()) Fail(PathOf(key), "must be a whole number");
        // Whole numbers of 0 and up arrive unsigned, and may not fit a signed one.
        const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(hi) &&
                                                       int64_t(v.get<uint64_t>()) >= lo
                                                 : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
        if (!fits)
            Fail(PathOf(key),
                 "must lie in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
        return static_cast<int>(v.get<int64_t>());
    }
    std::string Text(const std::string& key) const {
        const json& v = Raw(key);
        if (!v.is_string()) Fail(PathOf(key), "must be a string");
        return v.get<std::string>();
    }
    // Looks a word up in a table of choices. The message lists the choices in alphabetical order,
    // as the map keeps them.
    template <class T>
    T Choice(const std::string& key, const std::map<std::string, T>& choices) const {
        std::string s = Text(key);
        auto it = choices.find(s);
        if (it == choices.end()) {
            std::string all;
            for (auto& [name, value] : choices) all += (all.empty() ? "" : ", ") + name;
            Fail(PathOf(key), "'" + s + "' is not one of: " + all);
        }
        return it->second;
    }
    const json& Array(const std::string& key, size_t minSize, size_t maxSize) const {
        const json& v = Raw(key);
        if (!v.is_array()) Fail(PathOf(key), "must be an array");
        // Both limits are allowed sizes. Equal limits ask for an exact count and get a message
        // that says so.
        if (v.size() < minSize || v.size() > maxSize)
            Fail(PathOf(key), minSize == maxSize
                                  ? "must hold exactly " + std::to_string(minSize) + " entries"
                                  : "must hold " + std::to_string(minSize) + " to " +
                                        std::to_string(maxSize) + " entries");
        return v;
    }

    // A stream drops trailing zeros, so a limit reads as 30 and not 30.000000.
    static std::string Str(double f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }

  private:
    // A reference into the parsed document, which must outlive this object and what Raw and Array
    // return.
    const json& j_;
    std::string path_;
};

// Read both ways: GroupOf finds the kind for a word, and ObjectKindName the word for a kind. Each
// kind stands here once, so the way back is unambiguous.
const std::map<std::string, ObjectKind> kKinds{
    {"coin", ObjectKind::Coin},
    {"energy", ObjectKind::Energy},
    {"heart", ObjectKind::Heart},
    {"speed", ObjectKind::Speed},
    {"time", ObjectKind::Time},
    {"bomb", ObjectKind::Bomb},
    {"crystal", ObjectKind::Crystal},
    {"cup_ticket", ObjectKind::CupTicket},
    {"breakable", ObjectKind::Breakable},
    {"ice_trap", ObjectKind::IceTrap},
    {"rolling", ObjectKind::Rolling},
    {"vehicle", ObjectKind::Vehicle},
    {"spectator", ObjectKind::Spectator},
    {"gate", ObjectKind::Gate},
    {"blocker", ObjectKind::Blocker},
    {"car", ObjectKind::Car},
    {"animal", ObjectKind::Animal},
    {"helicopter", ObjectKind::Helicopter},
    {"windmill", ObjectKind::Windmill},
    {"pennants", ObjectKind::Pennants},
    {"cut_trigger", ObjectKind::CutTrigger},
};

// Also serves both directions, for PieceOf and PieceKindName.
const std::map<std::string, PieceKind> kPieces{
    {"forest", PieceKind::Forest}, {"village", PieceKind::Village}, {"lake", PieceKind::Lake},
    {"pass", PieceKind::Pass},     {"tunnel", PieceKind::Tunnel},   {"bridge", PieceKind::Bridge},
    {"lift", PieceKind::Lift},     {"lamps", PieceKind::Lamps},     {"wall", PieceKind::Wall},
};

// The scripted view's triggers a cut trigger may set (the camera's cut-scene controller).
const std::map<std::string, std::string> kCutTriggers{{"finish", "finish"}};

// The looks each kind may take; the first is its default.
const std::map<ObjectKind, std::vector<std::string>> kModels{
    {ObjectKind::Breakable,
     {"fence", "barrel", "box", "rock", "tree", "campfire", "snowman", "pipe", "stump"}},
    {ObjectKind::Blocker, {"barrier", "rock"}},
    {ObjectKind::Rolling, {"snowball", "barrel", "log"}},
    {ObjectKind::Vehicle, {"snowmobile"}},
};

}  // namespace

// The kinds that may stand beside the track: GroupOf gives them a wider reach for x and lets them
// stand level with a gap. A kind not listed here is held to the track.
bool OffTrack(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Spectator:
        case ObjectKind::Vehicle:
        case ObjectKind::Car:
        case ObjectKind::Animal:
        case ObjectKind::Helicopter:
        case ObjectKind::Windmill:
        case ObjectKind::Pennants:
            return true;
        default:
            return false;
    }
}

namespace {

// Where along a part the sledge can stand: the track minus the open gaps of jumps and drops.
struct PartSpan {
    // Length and gaps are metres from the start of the part's track. maxHalfWidth belongs to its
    // widest place, so it is an upper limit and not the width at any given spot.
    float length = 0;
    std::vector<std::pair<float, float>> gaps;
    float maxHalfWidth = 0;
    // Takes in 1 m on either side of a gap, without the end points: for a gap from 50 to 60, 49.5
    // counts as in the gap, while 49 and 61 do not.
    bool InGap(float s) const {
        return std::any_of(gaps.begin(), gaps.end(),
                           [s](auto& g) { return s > g.first - 1 && s < g.second + 1; });
    }
};

// Fills the level it is given as it goes. After a fault that level is half filled, which is why
// ParseLevelDefinition hands it a local one.
class Reader {
  public:
    explicit Reader(LevelDefinition& level) : level_(level) {}

    void Level(const json& root) {
        Fields f(root, "",
                 {"name", "seed", "palette", "width", "scenery", "parts", "sections", "extraGroups",
                  "trapGroups"});
        level_.name = f.Text("name");
        level_.seed = static_cast<uint32_t>(f.Integer("seed", 0, 1 << 30, 1));
        level_.palette = f.Choice<Palette>("palette", {{"dawn", Palette::Dawn},
                                                       {"morning", Palette::Morning},
                                                       {"noon", Palette::Noon},
                                                       {"dusk", Palette::Dusk},
                                                       {"sunset", Palette::Sunset},
                                                       {"night", Palette::Night}});
        level_.width = f.Number("width", kMinWidth, kMaxWidth);
        level_.scenery = f.Number("scenery", 0, 3, 0.5f);
        // Which of the two keys is there decides the sort of level, and much of PartOf follows
        // from it.
        level_.endless = f.Has("sections");
        // True when both keys are present and also when neither is.
        if (level_.endless == f.Has("parts"))
            Fail(f.PathOf("parts"), "give either parts (travel) or sections (endless)");
        std::string key = level_.endless ? "sections" : "parts";
        // An endless level has exactly 8 sections, a travel level 1 to 9 parts.
        const json& parts = level_.endless ? f.Array(key, 8, 8) : f.Array(key, 1, 9);
        for (size_t i = 0; i < parts.size(); ++i) {
            // The span is added first and filled by PartOf through the reference. PartOf adds no
            // spans itself, so the reference stays good during the call.
            spans_.emplace_back();
            level_.parts.push_back(PartOf(parts[i], Index(key, i), spans_.back()));
        }
        // Groups come after the loop because their entries name sections by index, and the spans
        // of all sections must be known to check them.
        if (level_.endless) {
            Groups(f, "extraGroups", level_.extraGroups);
            Groups(f, "trapGroups", level_.trapGroups);
        } else if (f.Has("extraGroups") || f.Has("trapGroups")) {
            // Named for the first of the two that is present, so the message points to a line that
            // exists.
            Fail(f.PathOf(f.Has("extraGroups") ? "extraGroups" : "trapGroups"),
                 "only endless levels (with sections) have groups");
        }
    }

  private:
    template <size_t N>
    void Groups(const Fields& f, const std::string& key, std::array<Group, N>& out) {
        // The size of the target array sets how many groups the file must hold.
        const json& groups = f.Array(key, N, N);
        for (size_t i = 0; i < N; ++i) out[i] = GroupOf(groups[i], Index(key, i), nullptr, true);
    }

    Part PartOf(const json& j, const std::string& path, PartSpan& span) {
        Fields f(j, path,
                 {"track", "start", "checkpoints", "finish", "objects", "modes", "pieces"});
        Part part;
        const json& track = f.Array("track", 1, 200);
        // A width given on a segment holds for the following ones until another is given.
        float width = level_.width;
        // Begins with the level's width, so a part with narrower segments still allows x up to
        // that half width.
        span.maxHalfWidth = width / 2;
        for (size_t i = 0; i < track.size(); ++i) {
            Segment seg = SegmentOf(track[i], Index(f.PathOf("track"), i));
            if (seg.gap > 0)
                span.gaps.push_back({span.length + seg.ramp, span.length + seg.ramp + seg.gap});
            if (seg.width) width = *seg.width;
            span.maxHalfWidth = std::max(span.maxHalfWidth, width / 2);
            span.length += seg.length;
            part.track.push_back(seg);
        }
        if (span.length < 100) Fail(f.PathOf("track"), "is shorter than 100 m");
        // Adds up over all parts, so the error falls on the part that takes the level over the
        // limit.
        totalLength_ += span.length;
        if (totalLength_ > kMaxTrackLength)
            Fail(f.PathOf("track"), "brings the level's track to " + Fields::Str(totalLength_) +
                                        " m; the limit is " + Fields::Str(kMaxTrackLength) + " m");
        // Built once the segments are known to be good; it serves the triangle limit here and the
        // surface check for bridges in PieceOf.
        const TrackPath centre(part.track, level_.width, {});
        const size_t triangles = GroundTriangleBound(centre);
        if (triangles > kMaxGroundTriangles)
            Fail(f.PathOf("track"), "makes a ground of up to " + std::to_string(triangles) +
                                        " triangles; the limit is " +
                                        std::to_string(kMaxGroundTriangles));

        // From here on positions are checked against the finished span, which is why the track is
        // read first.
        part.start = Distance(f, "start", span);
        if (f.Has("checkpoints")) {
            const json& cps = f.Array("checkpoints", 2, 2);
            float prev = part.start;
            for (size_t i = 0; i < cps.size(); ++i) {
                std::string p = Index(f.PathOf("checkpoints"), i);
                const float s = Fields::InRange(cps[i], p, 0, span.length);
                // Exactly 10 m is still too close: after a start at 20, a checkpoint at 30 is
                // refused and one at 30.5 is taken. The same test keeps the checkpoints in rising
                // order.
                if (s <= prev + 10) Fail(p, "must lie at least 10 m after the marker before it");
                if (span.InGap(s)) Fail(p, "lies over the gap of a jump");
                part.checkpoints.push_back(s);
                prev = s;
            }
        }
        // The finish is measured from the last checkpoint, or from the start when there are none.
        float last = part.checkpoints.empty() ? part.start : part.checkpoints.back();
        if (level_.endless) {
            if (f.Has("finish"))
                Fail(f.PathOf("finish"), "sections end in a teleport, not a finish");
            if (!part.checkpoints.empty()) Fail(f.PathOf("checkpoints"), "sections have none");
        } else {
            // Required for travel parts, as Distance has no fallback; later code may read their
            // finish without asking.
            part.finish = Distance(f, "finish", span);
            if (*part.finish <= last + 10)
                Fail(f.PathOf("finish"), "must lie at least 10 m after the last marker");
            // The track must run on for kRunOut behind the finish.
            if (*part.finish > span.length - kRunOut)
                Fail(f.PathOf("finish"), "needs " + Fields::Str(kRunOut) +
                                             " m of track after it; the track is " +
                                             Fields::Str(span.length) + " m long");
        }
        if (f.Has("objects"))
            part.objects = GroupOf(f.Raw("objects"), f.PathOf("objects"), &span, false);
        if (f.Has("pieces")) {
            if (level_.endless) Fail(f.PathOf("pieces"), "only travel parts have set pieces");
            const json& pieces = f.Array("pieces", 0, 64);
            for (size_t i = 0; i < pieces.size(); ++i)
                part.pieces.push_back(
                    PieceOf(pieces[i], Index(f.PathOf("pieces"), i), centre, span));
        }
        // Either left out, which leaves the twelve lists as they are, or given in full: 4 modes
        // with 3 difficulties each.
        if (f.Has("modes")) {
            const json& modes = f.Array("modes", 4, 4);
            for (size_t m = 0; m < 4; ++m) {
                std::string mp = Index(f.PathOf("modes"), m);
                // Checked by hand because the inner lists are plain array entries, which Fields
                // cannot look up by key.
                if (!modes[m].is_array() || modes[m].size() != 3)
                    Fail(mp, "must hold one object list per difficulty (3)");
                for (size_t d = 0; d < 3; ++d)
                    part.modes[m][d] = GroupOf(modes[m][d], Index(mp, d), &span, false);
            }
        }
        return part;
    }

    static SetPiece PieceOf(const json& j, const std::string& path, const TrackPath& centre,
                            const PartSpan& span) {
        Fields f(j, path, {"piece", "at", "to", "side", "every", "look"});
        SetPiece piece;
        piece.kind = f.Choice<PieceKind>("piece", kPieces);
        piece.at = f.Number("at", 0, span.length);
        // The lower limit is at, so a piece running backwards is refused as out of range before
        // the 4 m rule is tried.
        piece.to = f.Number("to", piece.at, span.length);
        if (piece.to < piece.at + 4) Fail(f.PathOf("to"), "must lie at least 4 m after at");
        // Tunnels and bridges cover the track from edge to edge, so a side means nothing for them.
        const bool sided = piece.kind != PieceKind::Tunnel && piece.kind != PieceKind::Bridge;
        if (f.Has("side") && !sided) Fail(f.PathOf("side"), "this piece spans the whole track");
        if (f.Has("side"))
            piece.side = f.Choice<Side>(
                "side", {{"both", Side::Both}, {"left", Side::Left}, {"right", Side::Right}});
        const bool spaced = piece.kind == PieceKind::Lamps || piece.kind == PieceKind::Village ||
                            piece.kind == PieceKind::Lift;
        if (f.Has("every") && !spaced) Fail(f.PathOf("every"), "this piece has its own spacing");
        // 0 stands for a spacing that was not given; a given one is at least 4 m.
        piece.every = f.Number("every", 4, 200, 0);
        if (f.Has("look") && piece.kind != PieceKind::Wall)
            Fail(f.PathOf("look"), "only walls choose a look");
        if (f.Has("look"))
            piece.look = f.Choice<WallLook>(
                "look", {{"snow", WallLook::Snow}, {"boards", WallLook::Boards}});
        if (piece.kind == PieceKind::Tunnel)
            for (auto& [g0, g1] : span.gaps)
                if (g1 > piece.at && g0 < piece.to)
                    Fail(f.PathOf("to"),
                         "a tunnel may not hold the gap of a jump (" + Fields::Str(g0) + " m)");
        if (piece.kind == PieceKind::Bridge)
            for (const TrackSample& sm : centre.samples())
                if (sm.s >= piece.at && sm.s < piece.to - 1 && sm.surface != Surface::Plain)
                    Fail(f.PathOf("at"), "the track under a bridge must be of surface bridge; at " +
                                             Fields::Str(std::round(sm.s)) + " m it is not");
        return piece;
    }

    // For start and finish, which both keep at least 10 m from the beginning of the track and stay
    // clear of gaps.
    float Distance(const Fields& f, const std::string& key, const PartSpan& span) {
        float s = f.Number(key, 10, span.length);
        if (span.InGap(s)) Fail(f.PathOf(key), "lies over the gap of a jump");
        return s;
    }

    Segment SegmentOf(const json& j, const std::string& path) {
        Fields f(j, path,
                 {"type", "length", "turn", "radius", "angle", "slope", "width", "surface", "ramp",
                  "height", "gap", "drop"});
        Segment seg;
        seg.type = f.Choice<SegmentType>("type", {{"straight", SegmentType::Straight},
                                                  {"curve", SegmentType::Curve},
                                                  {"jump", SegmentType::Jump},
                                                  {"drop", SegmentType::Drop}});
        if (f.Has("slope")) seg.slope = f.Number("slope", 0, 30);
        if (f.Has("width")) seg.width = f.Number("width", kMinWidth, kMaxWidth);
        if (f.Has("surface"))
            seg.surface = f.Choice<Surface>("surface", {{"snow", Surface::Snow},
                                                        {"ice", Surface::Ice},
                                                        {"bridge", Surface::Plain},
                                                        {"rock", Surface::Plain}});
        // Fields knows the keys of all segment types together; this turns away those that mean
        // nothing for the type at hand, where they would otherwise be ignored.
        auto refuse = [&](std::initializer_list<const char*> keys) {
            for (const char* k : keys)
                if (f.Has(k)) Fail(f.PathOf(k), "does not apply to this segment type");
        };
        switch (seg.type) {
            case SegmentType::Straight:
                refuse({"turn", "radius", "angle", "ramp", "height", "gap", "drop"});
                seg.length = f.Number("length", 2, 2000);
                break;
            case SegmentType::Curve: {
                refuse({"length", "ramp", "height", "gap", "drop"});
                // The sign carries the direction: left is negative, right positive.
                float sign = f.Choice<float>("turn", {{"left", -1.0f}, {"right", 1.0f}});
                float radius = f.Number("radius", kMinRadius, 5000);
                float angle = f.Number("angle", 1, 180);
                seg.turn = sign * angle;
                // The length of the arc, which is why a curve may not give one itself. Radius 100
                // and angle 90 make about 157.1 m.
                seg.length = radius * angle * std::numbers::pi_v<float> / 180;
                break;
            }
            case SegmentType::Jump:
            case SegmentType::Drop:
                // Width is refused too, so a jump keeps the width of the track before it.
                refuse({"turn", "radius", "angle", "length", "width"});
                if (seg.surface != Surface::Snow) Fail(f.PathOf("surface"), "jumps are snow");
                if (seg.type == SegmentType::Jump) {
                    seg.ramp = f.Number("ramp", 4, 40);
                    seg.height = f.Number("height", 0.3f, 4);
                } else {
                    // A drop has no ramp, and its gap begins where the segment does.
                    refuse({"ramp", "height"});
                }
                seg.gap = f.Number("gap", 2, 20);
                // A drop falls 2 m unless told otherwise, while a jump lands level by default.
                seg.drop = f.Number("drop", 0, 10, seg.type == SegmentType::Drop ? 2 : 0);
                // The segment ends at the far side of the gap, so the landing is on the next
                // segment.
                seg.length = seg.ramp + seg.gap;
                break;
        }
        return seg;
    }

    // A list of placements; span is null for endless groups, whose entries name their section.
    Group GroupOf(const json& j, const std::string& path, const PartSpan* span, bool sectioned) {
        if (!j.is_array()) Fail(path, "must be an array of objects");
        Group group;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string p = Index(path, i);
            Fields f(j[i], p,
                     {"kind", "model", "at", "to", "every", "x", "spread", "row", "restore",
                      "section", "path", "cut"});
            Placement pl;
            pl.kind = f.Choice<ObjectKind>("kind", kKinds);
            if (sectioned) {
                // The -1 cannot be given in a file, so it marks a field left out. With 8 sections
                // the values run from 0 to 7.
                pl.section = f.Integer("section", 0, static_cast<int>(spans_.size()) - 1, -1);
                if (pl.section < 0) Fail(f.PathOf("section"), "is missing");
            } else if (f.Has("section")) {
                Fail(f.PathOf("section"), "only endless groups name a section");
            }
            // Entries of a part share its span; an endless entry is measured against the section
            // it names.
            const PartSpan& sp = span ? *span : spans_[pl.section];
            auto models = kModels.find(pl.kind);
            if (models != kModels.end()) {
                // Set first, so an object without a model gets the default look of its kind.
                pl.model = models->second.front();
                if (f.Has("model")) {
                    pl.model = f.Text("model");
                    auto& allowed = models->second;
                    if (std::find(allowed.begin(), allowed.end(), pl.model) == allowed.end())
                        Fail(f.PathOf("model"), "'" + pl.model + "' is not a look for this kind");
                }
            } else if (f.Has("model")) {
                // Kinds missing from kModels have no choice of look, and their model stays empty
                // unless they are cut triggers.
                Fail(f.PathOf("model"), "this kind has one look");
            }
            if (pl.kind == ObjectKind::CutTrigger) {
                if (!f.Has("cut"))
                    Fail(f.PathOf("cut"), "is missing: a cut trigger names the view's trigger");
                // For a cut trigger the model holds the name of the view's trigger instead of a
                // look.
                pl.model = f.Choice<std::string>("cut", kCutTriggers);
            } else if (f.Has("cut")) {
                Fail(f.PathOf("cut"), "only cut triggers set a scripted view's trigger");
            }
            pl.at = f.Number("at", 0, sp.length);
            pl.every = f.Number("every", 2, 500, 0);
            // Without every there is one spot, and to is made equal to at.
            pl.to = pl.every > 0 ? f.Number("to", pl.at, sp.length) : pl.at;
            if (pl.every == 0 && f.Has("to")) Fail(f.PathOf("to"), "needs every");
            const bool offTrack = OffTrack(pl.kind);
            // A helicopter hovers well away from the slope's edge.
            float reach = pl.kind == ObjectKind::Helicopter ? sp.maxHalfWidth + 60
                          : offTrack                        ? sp.maxHalfWidth + 20
                                                            : sp.maxHalfWidth;
            // Measured against the widest place of the part, so x can pass here and still be
            // outside the track where it is narrow.
            pl.x = f.Number("x", -reach, reach, 0);
            pl.spread = f.Number("spread", 0, reach, 0);
            pl.row = f.Integer("row", 1, 12, 1);
            pl.restoreCount = f.Integer("restore", 0, 99, 0);
            // Applies to a single object on the track. A row or a series may run across a gap, so
            // its first spot is not held to this.
            if (pl.every == 0 && !offTrack && sp.InGap(pl.at) && pl.row == 1)
                Fail(f.PathOf("at"), "lies over the gap of a jump");
            // A way may go 20 m further out than the object itself: with a half width of 5, a
            // car's points may lie up to 45 m from the centre.
            pl.path = PathOf(f, pl.kind, reach + 20);
            group.push_back(pl);
        }
        return group;
    }

    // The way a car or an animal goes: 2 to 32 points [along, x]; no other kind has one.
    static std::vector<std::array<float, 2>> PathOf(const Fields& f, ObjectKind kind, float reach) {
        const bool needs = kind == ObjectKind::Car || kind == ObjectKind::Animal;
        if (!needs) {
            if (f.Has("path")) Fail(f.PathOf("path"), "only cars and animals follow a path");
            return {};
        }
        if (!f.Has("path"))
            Fail(f.PathOf("path"),
                 std::string("is missing: ") + (kind == ObjectKind::Animal ? "an " : "a ") +
                     ObjectKindName(kind) + " needs the way it goes, as [along, x] points");
        const json& points = f.Array("path", 2, 32);
        std::vector<std::array<float, 2>> out;
        for (size_t i = 0; i < points.size(); ++i) {
            const json& pt = points[i];
            const std::string at = Index(f.PathOf("path"), i);
            // The size is tested before the entries are looked at, so a point with too few numbers
            // is refused and not read past its end.
            if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number())
                Fail(at, "must be [along, x] in metres");
            const float along = pt[0].get<float>(), x = pt[1].get<float>();
            // Along is measured from the placement's at and may be negative, hence the limit of
            // 400 m either way.
            if (std::abs(along) > 400 || std::abs(x) > reach)
                Fail(at, "lies too far from the track");
            out.push_back({along, x});
        }
        return out;
    }

    LevelDefinition& level_;
    // One for each part or section, in file order, so a group's section number is also the index
    // here.
    std::vector<PartSpan> spans_;
    // Length of all parts read so far, in metres.
    double totalLength_ = 0;
};

}  // namespace

// Gives either a level or an error. Faults in the text come back in the result rather than as
// exceptions.
LoadResult ParseLevelDefinition(const std::string& text, const std::string& file) {
    LoadResult result;
    json root;
    try {
        root = ParseJson(text);
    } catch (const json::parse_error& e) {
        // The parser may give a position just past the end of the text, so it is cut to the text's
        // size before the line breaks up to it are counted.
        size_t upto = std::min<size_t>(e.byte, text.size());
        int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + upto, '\n'));
        result.error = file + ":" + std::to_string(line) + ": not valid JSON (" + e.what() + ")";
        return result;
    } catch (const json::exception& e) {  // a number beyond a double, nesting too deep
        result.error = file + ":1: not a level (" + e.what() + ")";
        return result;
    }
    // Kept apart from the result until the whole document has been read, so a level that failed
    // halfway is not handed out.
    LevelDefinition level;
    level.file = file;
    try {
        Reader(level).Level(root);
    } catch (const FieldError& e) {
        // The lines are worked out only when there is a fault to place; a good level does not pay
        // for it.
        JsonLines lines(text);
        result.error = file + ":" + std::to_string(lines.LineOf(e.path)) + ": " +
                       (e.path.empty() ? "(top level)" : e.path) + ": " + e.message;
        return result;
    }
    // Reached only when the reader found no fault, so result.error is empty whenever a level is
    // set.
    result.level = std::move(level);
    return result;
}

LoadResult LoadLevelDefinition(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path + ":0: cannot open the file"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The path as given becomes the file name in the level and in its messages.
    return ParseLevelDefinition(buffer.str(), path);
}

const char* PieceKindName(PieceKind kind) {
    for (auto& [name, k] : kPieces)
        if (k == kind) return name.c_str();
    return "?";
}

const char* ObjectKindName(ObjectKind kind) {
    // A search through the whole table, since it is sorted by word and not by kind. A kind without
    // a word gives "?", so the result can go straight into a message.
    for (auto& [name, k] : kKinds)
        if (k == kind) return name.c_str();
    return "?";
}

}  // namespace content::levels
