// A level file: the loader, and for what it accepts the layout and the size of the ground the
// builder would make (the bound the loader checks against); and the same text as the map.
#include "content/levels/ground_mesh.h"
#include "content/levels/level_definition.h"
#include "content/levels/level_layout.h"
#include "content/levels/map_table.h"
#include "content/levels/track_path.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace content::levels;
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    const std::string text = fuzz::Text(data, size);
    ParseMapTable(text, "map.json");
    const LoadResult loaded = ParseLevelDefinition(text, "fuzz.json");
    if (!loaded.level) return 0;
    LayOut(*loaded.level);
    for (const Part& part : loaded.level->parts)
        if (GroundTriangleBound(TrackPath(part.track, loaded.level->width, {})) >
            kMaxGroundTriangles)
            __builtin_trap();  // the loader let through a ground it promised to refuse
    return 0;
}
