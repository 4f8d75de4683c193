#pragma once
// What the fuzz targets share: a scratch content folder whose templates are the game's own,
// so that scenes built from fuzzed text reach real templates.
#include "app/GameApp.h"
#include "engine/content/ContentLoader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// A fresh content folder with an empty scenes/ and, with `gameTemplates`, the game's own
// templates/ linked in (else an empty one).
inline std::filesystem::path ScratchContent(bool gameTemplates) {
    app::RegisterAllTypes();
    std::string pattern = (std::filesystem::temp_directory_path() / "truck-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path dir = pattern;
    std::filesystem::create_directories(dir / "scenes");
    if (gameTemplates)
        std::filesystem::create_directory_symlink(std::filesystem::absolute(eng::ContentRoot()) / "templates", dir / "templates");
    else
        std::filesystem::create_directories(dir / "templates");
    return dir;
}

inline void WriteFile(const std::filesystem::path& p, const uint8_t* data, size_t size) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
