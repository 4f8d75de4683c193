#pragma once
// A label that shows text `cId` in the current language each time it is enabled, upper
// case if `toUpper`, with "^" as a line break. An id without a text in this language
// leaves the label's own text.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

class LocalizationText : public eng::Component {
public:
    int32_t cId = 0;
    bool toUpper = false;

    // What the label shows for text `s`: upper-cased if asked, carets turned into breaks.
    static std::string Shown(std::string s, bool upper);

    void OnEnable() override;
};
