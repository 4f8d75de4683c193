/*
 * Holds the one settings object, created on first use.
 */
#include "engine/render/QualitySettings.h"

namespace eng {

QualitySettings& QualitySettings::Get() {
    static QualitySettings settings;
    return settings;
}

}  // namespace eng
