// sledge-synth OUT_DIR: renders every clip of the catalogue into OUT_DIR as Ogg Vorbis and
// writes OUT_DIR/manifest.json (clip files and the game's clip lists). Each clip is seeded by
// its name, so a build renders the same sounds whatever the order or the set of clips.
#include "content/audio/synth/catalogue.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

#include <sndfile.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace content::audio::synth;

namespace {

uint64_t Seed(const std::string& name) {  // FNV-1a
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : name) h = (h ^ ch) * 1099511628211ull;
    return h;
}

bool WriteOgg(const fs::path& path, const Rendered& r, double quality) {
    SF_INFO info{};
    info.channels = r.channels;
    info.samplerate = r.rate;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "sledge-synth: cannot write %s: %s\n", path.c_str(),
                     sf_strerror(nullptr));
        return false;
    }
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const sf_count_t frames = sf_count_t(r.samples.size() / size_t(r.channels));
    const bool ok = sf_writef_float(f, r.samples.data(), frames) == frames;
    sf_close(f);
    return ok;
}

const char* KindName(ClipKind k) {
    switch (k) {
        case ClipKind::Effect:
            return "effect";
        case ClipKind::Loop:
            return "loop";
        case ClipKind::Music:
            return "music";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sledge-synth OUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    const Catalogue catalogue = Build();

    nlohmann::json manifest;
    for (const ClipRecipe& clip : catalogue.clips) {
        engine::core::Random::InitState(Seed(clip.name));
        const Rendered r = clip.render();
        const std::string file = clip.name + ".ogg";
        // Music is most of the bytes and hides coding noise well; effects keep more detail.
        if (!WriteOgg(out / file, r, clip.kind == ClipKind::Music ? 0.0 : 0.4)) return 1;
        manifest["clips"][clip.name] = {
            {"file", file},
            {"kind", KindName(clip.kind)},
            {"channels", r.channels},
            {"rate", r.rate},
            {"seconds", double(r.samples.size() / size_t(r.channels)) / r.rate}};
    }
    for (const ClipList& list : catalogue.lists) manifest["lists"][list.name] = list.clips;
    // Written last: its presence means every clip is there.
    std::ofstream(out / "manifest.json") << manifest.dump(2) << "\n";
    std::printf("sledge-synth: %zu clips in %s\n", catalogue.clips.size(), out.c_str());
    return 0;
}
