#pragma once
// The localization's language choice: which column of the text table is shown
// (0 English, 1 Russian, 2 Chinese, 3 the fourth language).
#include <cstdint>

class GameLocalization {
public:
    // The current language index; -1 until chosen. Tests put -1 back to start a new run.
    static int32_t cgl;

    // The language index stored under "CGL"; on a store without one it is chosen from
    // the system language (Russian 1, any Chinese 2, anything else 0) and stored.
    static int32_t LoadCGL();
    static void SavedCGL(int32_t a);
};
