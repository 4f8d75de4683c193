#include "engine/services/DataDir.h"

#include <cstdlib>

namespace eng {

std::filesystem::path DefaultDataDir() {
    // An empty or relative XDG_DATA_HOME is invalid by the base-directory rules.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "truckgame";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / "truckgame";
    return std::filesystem::path("truckgame-data");
}

}  // namespace eng
