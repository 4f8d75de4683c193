#pragma once
// The per-user folder for the preference store and the analytics log.
#include <filesystem>

namespace eng {

// $XDG_DATA_HOME/truckgame, else $HOME/.local/share/truckgame, else ./truckgame-data.
// The app passes `--data-dir DIR` instead when it is given.
std::filesystem::path DefaultDataDir();

}  // namespace eng
