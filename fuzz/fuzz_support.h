#pragma once
// What the harnesses share: a silent log (the inputs are broken on purpose, and every refusal
// is logged) and a scratch file for the readers that take a path.
#include "engine/core/log.h"

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline void QuietLog() {
    // One past the highest level: no message reaches the console.
    engine::core::SetConsoleLogLevel(
        static_cast<engine::core::LogLevel>(int(engine::core::LogLevel::Error) + 1));
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own, for the file the input is written to; in memory where the
// system offers it, since every input is written once. Removed when the process ends.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        const std::filesystem::path shm = "/dev/shm";
        path = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
               ("sledge-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline const std::filesystem::path& Scratch() {
    static const ScratchFolder folder;
    return folder.path;
}

inline std::string WriteScratch(const std::string& relative, const uint8_t* data, size_t size) {
    const std::filesystem::path file = Scratch() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file.string();
}

}  // namespace fuzz
