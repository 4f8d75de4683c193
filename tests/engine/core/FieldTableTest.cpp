/*
 * Exercises the field table that ties a component's members to JSON names, using a component
 * declared and registered here. One test reads JSON into a bare component, writes fields back and
 * compares the exact error texts. The other copies a prototype in a world and checks which
 * references follow the copy. Both depend on the registration in HolderType, so each calls it
 * first.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

enum class Kind { Time = 0, Damage = 1 };

// A plain struct becomes usable as a field, here as a list element, by describing its own members
// through a static Describe.
struct Slot {
    int32_t count = 0;
    Ref<Object> where;
    static void Describe(FieldTable<Slot>& f) {
        f.Field("count", &Slot::count);
        f.Field("where", &Slot::where);
    }
};

struct Holder : Component {
    int32_t hp = 100;
    float speed = 1.5f;
    bool on = true;
    std::string label = "x";
    Kind kind = Kind::Time;
    Vec3 offset{0, 1, 0};
    Color tint{1, 0, 0, 1};
    Ref<Object> target;
    std::vector<Slot> slots;
    // Left out of the field table, so it counts only this object's own OnCreate calls.
    int created = 0;
    void OnCreate() override { ++created; }
};

}  // namespace

// The specialization has to sit outside the unnamed namespace, since it belongs to eng, and ahead
// of the registration that uses it. The order of the values is also the order in which error
// messages list the names.
template <>
struct eng::EnumNames<Kind> {
    static constexpr std::pair<const char*, Kind> values[] = {{"Time", Kind::Time}, {"Damage", Kind::Damage}};
};

namespace {

// Called from both tests, so registering the same type again in one process has to work and give
// back a usable TypeInfo.
const TypeInfo& HolderType() {
    return RegisterComponent<Holder>("Holder", [](TypeBuilder<Holder>& f) {
        f.Field("hp", &Holder::hp);
        f.Field("speed", &Holder::speed);
        f.Field("on", &Holder::on);
        f.Field("label", &Holder::label);
        f.Field("kind", &Holder::kind);
        f.Field("offset", &Holder::offset);
        f.Field("tint", &Holder::tint);
        f.Field("target", &Holder::target);
        f.Field("slots", &Holder::slots);
        f.Operation("Heal", [](Holder& h, const Json& a) {
            h.hp += a.at(0).get<int>();
            return Json(h.hp);
        });
    });
}

TEST(FieldTable, ReadsWritesAndRejectsWithClearMessages) {
    const TypeInfo& t = HolderType();
    Holder h;
    // A whole number such as 2 is accepted for a float field, whereas an int field refuses 1.5
    // below. Fields missing from the JSON are left as they were.
    ReadFields(t.fields, &h, Json::parse(R"({"hp": 7, "speed": 2, "kind": "Damage", "tint": "#00FF0080", "offset": [1,2,3]})"), nullptr, t.name);
    EXPECT_EQ(h.hp, 7);
    EXPECT_FLOAT_EQ(h.speed, 2);
    EXPECT_EQ(h.kind, Kind::Damage);
    EXPECT_NEAR(h.tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(t.Field("kind")->write(&h, nullptr), "Damage");
    EXPECT_EQ(t.Field("offset")->write(&h, nullptr), Json::parse("[1.0,2.0,3.0]"));

    struct Case {
        const char* json;
        const char* message;
    };
    const Case bad[] = {
        {R"({"hp": 1.5})", "field 'hp': expected int, got float 1.5"},
        {R"({"on": 1})", "field 'on': expected bool, got int 1"},
        {R"({"kind": "Bomb"})", "field 'kind': unknown name \"Bomb\" (one of: Time, Damage)"},
        {R"({"offset": [1, 2]})", "field 'offset': expected [x, y, z], got list [1,2]"},
        {R"({"hpp": 1})", "field 'hpp': Holder has no such field"},
        {R"({"slots": [{"count": "a"}]})", "field 'slots': [0]: field 'count': expected int, got string \"a\""},
    };
    // ADD_FAILURE records and carries on, so one wrongly accepted input does not hide the cases
    // after it. Nested errors build up from the outside in: field, list index, inner field.
    for (const Case& c : bad) {
        try {
            ReadFields(t.fields, &h, Json::parse(c.json), nullptr, t.name);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The rejected 1.5 left hp at 7, so healing by 3 gives 10.
    EXPECT_EQ(t.operations.at("Heal")(&h, Json::array({3})), 10);
}

TEST(FieldTable, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    // Called for its effect alone, because this test may run without the other one.
    HolderType();
    World w;
    Object* proto = w.CreatePrototype("Truck");
    Object* body = w.CreatePrototype("Body", proto);
    Object* outside = w.CreateObject("Outside");
    auto* h = proto->AddComponent<Holder>();
    h->hp = 42;
    h->target = body;
    // One reference inside the copied hierarchy and one outside it: the first must move to the
    // copy's Body, the second must stay on the same object.
    h->slots = {{1, body}, {2, outside}};
    EXPECT_EQ(h->created, 0);  // prototypes never run

    Object* copy = w.Instantiate(proto, Vec3{1, 2, 3}, math::Identity());
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->created, 1);
    EXPECT_EQ(ch->hp, 42);
    EXPECT_EQ(ch->target.get(), copy->FindChild("Body"));
    EXPECT_EQ(ch->slots[0].where.get(), copy->FindChild("Body"));
    EXPECT_EQ(ch->slots[1].where.get(), outside);
    EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
    // Both objects carry this name, but a search by name gives the live copy and passes over the
    // prototype.
    EXPECT_EQ(w.Find("Truck"), copy);
}

}  // namespace
