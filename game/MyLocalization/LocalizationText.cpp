/*
 * Carries a text id through lookup, optional upper case and caret replacement to the Text on the
 * same object.
 */
#include "game/MyLocalization/LocalizationText.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/MyLocalization/UpperCase.h"

#include <algorithm>

// With `upper` set, "a^b" becomes "A", a break, then "B".
std::string LocalizationText::Shown(std::string s, bool upper) {
    if (upper) s = ToUpperUtf8(s);
    std::replace(s.begin(), s.end(), '^', '\n');
    return s;
}

void LocalizationText::OnEnable() {
    const std::string s = Shown(GameLocalization::GetCL(cId), toUpper);
    if (s.empty()) return;
    if (auto* label = object()->GetComponent<eng::Text>()) label->text = s;
}
