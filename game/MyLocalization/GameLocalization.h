#pragma once
// The text table and the language choice: row n holds the texts of text id n in four
// language columns (0 English, 1 Russian, 2 Chinese, 3 the fourth language). The table
// is the resource "MyGameLocalization", a template carrying this component; its working
// copy is made on the first lookup and kept for the rest of the run.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

// One row: the text of one id in each language column. "^" marks a line break for labels.
struct CLStruct {
    std::string lng1, lng2, lng3, lng4;

    static void Describe(eng::FieldTable<CLStruct>& f) {
        f.Field("lng1", &CLStruct::lng1);
        f.Field("lng2", &CLStruct::lng2);
        f.Field("lng3", &CLStruct::lng3);
        f.Field("lng4", &CLStruct::lng4);
    }
};

// The table file lists rows in id order, one a line; a row may name its id ("id": 300) and
// rows without one follow the previous row, so ids nobody uses need no placeholder rows.
// Loaded, the list is dense: row n is id n.
template <>
struct eng::FieldCodec<std::vector<CLStruct>> {
    static const char* Name() { return "text rows"; }
    static void Read(std::vector<CLStruct>& v, const Json& j, RefResolver* res);
    static Json Write(const std::vector<CLStruct>& v, const RefResolver* res);
    static void Remap(std::vector<CLStruct>&, const RemapTable&) {}
};

class GameLocalization : public eng::Component {
public:
    static constexpr const char* kResourceName = "MyGameLocalization";

    // The current language index; -1 until chosen. Tests put -1 back to start a new run.
    static int32_t cgl;
    // The table in use, or none.
    static inline eng::Ref<GameLocalization> cl;

    std::vector<CLStruct> clList;

    // The text of id `aa` in the current language; "" for an id past the table, a
    // language outside 0..3, or when no table can be loaded.
    static std::string GetCL(int32_t aa);
    // The language index stored under "CGL"; on a store without one it is chosen from
    // the system language (Russian 1, any Chinese 2, anything else 0) and stored.
    static int32_t LoadCGL();
    static void SavedCGL(int32_t a);

    // A table registers itself when it is created, loaded or copied.
    void OnCreate() override;
};

// Registers the table and the localized label and tip label types.
void RegisterGameLocalizationTypes();
