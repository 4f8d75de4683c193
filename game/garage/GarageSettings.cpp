/*
 * Converts palette colours to and from hex text and looks up rows of the garage tables. The
 * lookups share one bounds check and return pointers into the vectors, so a result must not be
 * kept across a change to its table.
 */
#include "game/garage/GarageSettings.h"

#include <cstdio>
#include <string>

namespace {

template <class T>
const T* At(const std::vector<T>& v, int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void eng::FieldCodec<Color32>::Read(Color32& c, const Json& j, RefResolver*) {
    const char* what = "colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (!j.is_string()) throw FieldError(std::string("expected ") + what + ", got " + j.dump());
    const std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    char tail = 0;
    // The trailing %c must stay unread: "#12345G" reads 5 as blue and G as the tail, which makes
    // the count four and rejects it. "#FF8000" gives 255, 128, 0 and leaves alpha at 255.
    const bool ok = s.size() > 1 && s[0] == '#' &&
                    ((s.size() == 7 && std::sscanf(s.c_str() + 1, "%2x%2x%2x%c", &r, &g, &b, &tail) == 3) ||
                     (s.size() == 9 && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x%c", &r, &g, &b, &a, &tail) == 4));
    if (!ok) throw FieldError(std::string("expected ") + what + ", got " + j.dump());
    c = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}

eng::Json eng::FieldCodec<Color32>::Write(const Color32& c, const RefResolver*) {
    char buf[16];
    // Alpha is written even when it is 255, so "#FF8000" comes back as "#FF8000FF".
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

const CarUpgrBar* GarageSettings::Bar(int32_t i) const { return At(carUpgrBarList, i); }
const CStruct* GarageSettings::Tab(int32_t i) const { return At(cList, i); }
const Color32* GarageSettings::Paint(int32_t i) const { return At(upgrColorList, i); }
int32_t GarageSettings::RepairRate(int32_t i) const {
    const int32_t* r = At(carRepairPriceList, i);
    return r ? *r : 0;
}
