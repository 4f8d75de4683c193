/*
 * Exposes the saved values, the localization and the analytics events as named operations with
 * JSON arguments. Each call passes through Add, which supplies the operation's own name, and then
 * through Args, which checks the argument count and types before any game function runs. Property
 * folds a getter and setter pair into one operation that reads without an argument and writes with
 * one. Operations without a result return null JSON.
 */
#include "game/state/GameStateOperations.h"

#include "engine/core/TypeRegistry.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/state/AnalyticsManager.h"
#include "game/state/GameSaver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using eng::Json;

// The checked arguments of one call, held as copies. Each failure throws a FieldError that starts
// with the operation's name.
class Args {
public:
    // Null gives no arguments, an array gives its elements and any other value counts as one, so 5
    // and [5] are the same call. With count 1, [5, 6] fails with "takes 1 argument, got 2".
    Args(std::string op, const Json& args, size_t count) : op_(std::move(op)) {
        if (args.is_array()) items_.assign(args.begin(), args.end());
        else if (!args.is_null()) items_.push_back(args);
        if (items_.size() != count)
            Fail("takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s") + ", got " +
                 std::to_string(items_.size()));
    }
    size_t size() const { return items_.size(); }

    // i is 0-based and must be below size(), since the vector access is unchecked; the
    // constructor's count check is what guarantees it. Messages count from 1.
    int32_t Int(size_t i) const {
        const Json& v = items_[i];
        if (!v.is_number_integer()) Expected(i, "int");
        // Read as 64 bits first, so that 3000000000 is reported as out of range where a direct
        // 32-bit read would change its value.
        const auto x = v.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) Fail("argument " + std::to_string(i + 1) + " is out of the 32-bit range");
        return static_cast<int32_t>(x);
    }
    float Float(size_t i) const {
        // Whole numbers pass too, so 5000 is a valid float argument.
        if (!items_[i].is_number()) Expected(i, "float");
        return items_[i].get<float>();
    }
    bool Bool(size_t i) const {
        if (!items_[i].is_boolean()) Expected(i, "bool");
        return items_[i].get<bool>();
    }
    // Types other than float and bool fall through to Int, so a property of a new type needs its
    // own branch here.
    template <class T>
    T Get(size_t i) const {
        if constexpr (std::is_same_v<T, float>) return Float(i);
        else if constexpr (std::is_same_v<T, bool>) return Bool(i);
        else return Int(i);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const { throw eng::FieldError(op_ + ": " + what); }
    [[noreturn]] void Expected(size_t i, const char* type) const {
        Fail("argument " + std::to_string(i + 1) + " expected " + type + ", got " + eng::detail::JsonKind(items_[i]) +
             " " + items_[i].dump());
    }

    std::string op_;
    std::vector<Json> items_;
};

// Arguments of a property: none to read, one to write.
size_t PropertyArgCount(const Json& args) { return args.is_null() || (args.is_array() && args.empty()) ? 0 : 1; }

// The stored function keeps its own copies of name and fn, because it runs long after this call
// has returned.
void Add(const std::string& name, std::function<Json(const std::string& op, const Json& args)> fn) {
    eng::TypeRegistry::Get().AddStaticOperation(name, [name, fn](const Json& args) { return fn(name, args); });
}

// The getter and setter share one overloaded name. With T given explicitly at the call, these two
// pointer types select the right overload for each parameter.
template <class T>
void Property(const std::string& name, T (*get)(), void (*set)(T)) {
    Add(name, [get, set](const std::string& op, const Json& args) {
        // PropertyArgCount reports 1 for anything that is not empty, so [5, 6] reaches Args with
        // an expected count of 1 and is rejected there.
        const Args a(op, args, PropertyArgCount(args));
        if (a.size() == 1) set(a.Get<T>(0));
        // Read back after a write, so the result is what the getter now gives and not an echo of
        // the argument. Writing -1 to CLanguage shows the difference: GetLocalization takes it as
        // missing and derives a language.
        return Json(get());
    });
}

}  // namespace

void RegisterGameStateOperations() {
    Property<float>("GameSaver.PlayerMoney", &GameSaver::PlayerMoney, &GameSaver::PlayerMoney);
    Property<int32_t>("GameSaver.CLevel", &GameSaver::CLevel, &GameSaver::CLevel);
    Property<int32_t>("GameSaver.PlayerCCar", &GameSaver::PlayerCCar, &GameSaver::PlayerCCar);
    Property<int32_t>("GameSaver.CLanguage", &GameSaver::CLanguage, &GameSaver::CLanguage);
    Property<int32_t>("GameSaver.CControls", &GameSaver::CControls, &GameSaver::CControls);
    Property<int32_t>("GameSaver.CMusic", &GameSaver::CMusic, &GameSaver::CMusic);
    Property<int32_t>("GameSaver.CSensitivity", &GameSaver::CSensitivity, &GameSaver::CSensitivity);
    Property<int32_t>("GameSaver.CShadows", &GameSaver::CShadows, &GameSaver::CShadows);
    Property<int32_t>("GameSaver.CDifficulty", &GameSaver::CDifficulty, &GameSaver::CDifficulty);
    Property<bool>("GameSaver.autoGraphics", &GameSaver::autoGraphics, &GameSaver::autoGraphics);

    // The truck number comes first, then the value; both are ints, so swapped arguments would not
    // be noticed.
    Add("GameSaver.SaveCHP", [](const std::string& op, const Json& args) {
        const Args a(op, args, 2);
        GameSaver::SaveCHP(a.Int(0), a.Int(1));
        return Json();
    });
    Add("GameSaver.LoadCHP", [](const std::string& op, const Json& args) { return Json(GameSaver::LoadCHP(Args(op, args, 1).Int(0))); });
    Add("GameSaver.SaveCFuel", [](const std::string& op, const Json& args) {
        const Args a(op, args, 2);
        GameSaver::SaveCFuel(a.Int(0), a.Int(1));
        return Json();
    });
    Add("GameSaver.LoadCFuel", [](const std::string& op, const Json& args) { return Json(GameSaver::LoadCFuel(Args(op, args, 1).Int(0))); });
    Add("GameSaver.GetPlayerCars", [](const std::string& op, const Json& args) {
        return Json(GameSaver::GetPlayerCars(Args(op, args, 1).Int(0)));
    });
    Add("GameSaver.SetPlayerCars", [](const std::string& op, const Json& args) {
        GameSaver::SetPlayerCars(Args(op, args, 1).Int(0));
        return Json();
    });
    Add("GameSaver.GetCarColor", [](const std::string& op, const Json& args) { return Json(GameSaver::GetCarColor(Args(op, args, 1).Int(0))); });
    Add("GameSaver.SetCarColor", [](const std::string& op, const Json& args) {
        const Args a(op, args, 2);
        GameSaver::SetCarColor(a.Int(0), a.Int(1));
        return Json();
    });
    Add("GameSaver.GetCU", [](const std::string& op, const Json& args) {
        const Args a(op, args, 2);
        return Json(GameSaver::GetCU(a.Int(0), a.Int(1)));
    });
    Add("GameSaver.GetLocalization", [](const std::string& op, const Json& args) {
        Args(op, args, 0);
        return Json(GameSaver::GetLocalization());
    });
    Add("GameSaver.NewGame", [](const std::string& op, const Json& args) {
        // The temporary exists only for its check: a stray argument throws before anything is
        // erased.
        Args(op, args, 0);
        GameSaver::NewGame();
        return Json();
    });

    // cgl is a variable without a getter and setter to hand to Property, so the same read-or-write
    // form is spelled out. Unlike GameSaver.CLanguage, this does not write the "cLanguage" entry.
    Add("GameLocalization.cgl", [](const std::string& op, const Json& args) {
        const Args a(op, args, PropertyArgCount(args));
        if (a.size() == 1) GameLocalization::cgl = a.Int(0);
        return Json(GameLocalization::cgl);
    });
    Add("GameLocalization.LoadCGL", [](const std::string& op, const Json& args) {
        Args(op, args, 0);
        return Json(GameLocalization::LoadCGL());
    });
    Add("GameLocalization.SavedCGL", [](const std::string& op, const Json& args) {
        GameLocalization::SavedCGL(Args(op, args, 1).Int(0));
        return Json();
    });

    // The three functions share one signature, which lets the pairs form a single braced list; a
    // function with other parameters would need its own Add.
    for (auto [name, fn] : {std::pair{"AnalyticsManager.StartLevel", &AnalyticsManager::StartLevel},
                            std::pair{"AnalyticsManager.DoneLevel", &AnalyticsManager::DoneLevel},
                            std::pair{"AnalyticsManager.DiscardLevel", &AnalyticsManager::DiscardLevel}}) {
        // The init-capture copies the pointer, since C++17 does not let a lambda capture a
        // structured binding by name.
        Add(name, [send = fn](const std::string& op, const Json& args) {
            send(Args(op, args, 1).Int(0));
            return Json();
        });
    }
}
