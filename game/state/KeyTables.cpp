/*
 * Converts one device's table of a key map to and from a line of text, and applies single
 * rebindings to it. The public functions pick the device and call one template each for encoding,
 * decoding and remapping; those reach the table through Device<T>, so keys and buttons obey the
 * same rules. Decoding builds and checks a full set of lists aside and writes them to the map
 * last, while remapping edits the map in place and relies on no key being on two actions.
 */
#include "game/state/KeyTables.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace keytables {
namespace {

using eng::Action;
using eng::ControllerButton;
using eng::Key;

// ButtonFromName walks this list, so a button left out of it could be written by Encode but not
// read back. Other is absent because it stands for an unknown name.
constexpr ControllerButton kAllButtons[] = {
    ControllerButton::A,          ControllerButton::B,          ControllerButton::X,
    ControllerButton::Y,          ControllerButton::Back,       ControllerButton::Guide,
    ControllerButton::Start,      ControllerButton::LeftStick,  ControllerButton::RightStick,
    ControllerButton::LeftShoulder, ControllerButton::RightShoulder, ControllerButton::DpadUp,
    ControllerButton::DpadDown,   ControllerButton::DpadLeft,   ControllerButton::DpadRight};

// One device's table seen alike for keys and buttons.
template <typename T>
struct Device;

template <>
struct Device<Key> {
    // Returns the map's own list, so writing through this overload changes the map; RemapT depends
    // on that.
    static std::vector<Key>& List(eng::KeyMap& m, Action a) { return m.Keys(a); }
    static const std::vector<Key>& List(const eng::KeyMap& m, Action a) { return m.Keys(a); }
    static const char* Name(Key k) { return eng::KeyName(k); }
    static Key FromName(std::string_view n) { return eng::KeyFromName(n); }
    static bool Known(Key k) { return k != Key::Unknown; }
    // Always Back's.
    static bool KeptOnBack(Key k) { return k == Key::Escape || k == Key::AcBack; }
    // The window's own, or no key at all.
    static bool Reserved(Key k) {
        return k == Key::Unknown || k == Key::F11 || k == Key::LeftCtrl || k == Key::RightCtrl || k == Key::LeftAlt ||
               k == Key::RightAlt;
    }
};

template <>
struct Device<ControllerButton> {
    static std::vector<ControllerButton>& List(eng::KeyMap& m, Action a) { return m.Buttons(a); }
    static const std::vector<ControllerButton>& List(const eng::KeyMap& m, Action a) { return m.Buttons(a); }
    static const char* Name(ControllerButton b) { return ButtonName(b); }
    static ControllerButton FromName(std::string_view n) { return ButtonFromName(n); }
    static bool Known(ControllerButton b) { return b != ControllerButton::Other; }
    static bool KeptOnBack(ControllerButton b) { return b == ControllerButton::Start; }
    static bool Reserved(ControllerButton b) { return b == ControllerButton::Other || b == ControllerButton::Guide; }
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Gives at least one part, and empty ones too: "A,,B" yields "A", "" and "B". The parts are views
// into s and last only as long as its text.
std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        const size_t next = s.find(by, at);
        parts.push_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return parts;
        at = next + 1;
    }
}

// Stored text is outside input: quoted in reasons only in a short, printable form.
std::string Shown(std::string_view s) {
    std::string out;
    // Bytes outside printable ASCII become '?', whether char is signed or not.
    for (char c : s.substr(0, 24)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return "\"" + out + (s.size() > 24 ? "...\"" : "\"");
}

std::optional<Action> ActionFromName(std::string_view n) {
    for (Action a : kActions)
        if (n == eng::ActionName(a)) return a;
    return std::nullopt;
}

template <typename T>
std::string EncodeT(const eng::KeyMap& map) {
    std::string s;
    for (Action a : kActions) {
        if (!s.empty()) s += ';';
        // An action with no keys still writes its name and '=', so DecodeT sees an empty list and
        // not a missing action, which would take its default.
        s += std::string(eng::ActionName(a)) + '=';
        bool first = true;
        for (T k : Device<T>::List(map, a)) {
            if (!first) s += ',';
            s += Device<T>::Name(k);
            first = false;
        }
    }
    return s;
}

template <typename T>
bool DecodeT(std::string_view text, eng::KeyMap& map, std::string& why) {
    using D = Device<T>;
    const eng::KeyMap defaults = eng::KeyMap::Defaults();
    // Indexed by the action's numeric value. All work happens in these lists, so a failure at any
    // point leaves the map as it was.
    std::array<std::vector<T>, eng::kActionCount> lists;
    // Tells an action written with no keys from one left out: both have an empty list at first,
    // but only the second is filled from the defaults.
    std::array<bool, eng::kActionCount> given{};
    auto fail = [&why](std::string reason) {
        why = std::move(reason);
        return false;
    };
    if (!Trim(text).empty())
        for (std::string_view entry : Split(text, ';')) {
            entry = Trim(entry);
            // A trailing ';' leaves an empty last part, which is not an error.
            if (entry.empty()) continue;
            const size_t eq = entry.find('=');
            if (eq == std::string_view::npos) return fail("no '=' in " + Shown(entry));
            const std::optional<Action> a = ActionFromName(Trim(entry.substr(0, eq)));
            if (!a) return fail("unknown action " + Shown(Trim(entry.substr(0, eq))));
            const size_t i = static_cast<size_t>(*a);
            if (given[i]) return fail(std::string(eng::ActionName(*a)) + " twice");
            given[i] = true;
            const std::string_view names = Trim(entry.substr(eq + 1));
            // The list stays empty for now; whether that is allowed is decided below, once Back
            // has its kept keys and the missing actions their defaults.
            if (names.empty()) continue;
            for (std::string_view name : Split(names, ',')) {
                const T k = D::FromName(Trim(name));
                if (!D::Known(k)) return fail("unknown name " + Shown(Trim(name)));
                lists[i].push_back(k);
            }
        }
    for (Action a : kActions) {
        const size_t i = static_cast<size_t>(a);
        if (!given[i]) lists[i] = D::List(defaults, a);
        if (a == Action::Back)  // the kept keys stay, wherever the text left them out
            for (T k : D::List(defaults, a))
                if (D::KeptOnBack(k) && std::ranges::find(lists[i], k) == lists[i].end()) lists[i].push_back(k);
    }
    // Runs on the completed lists, so defaults count as well: if Gas is left out and defaults to
    // W, "Brake=W" fails because W is then on both. A key repeated inside one list fails the same
    // way.
    std::set<T> used;
    for (Action a : kActions) {
        const auto& list = lists[static_cast<size_t>(a)];
        if (list.empty() && !D::List(defaults, a).empty()) return fail(std::string(eng::ActionName(a)) + " has none");
        for (T k : list) {
            if (!used.insert(k).second) return fail(std::string(D::Name(k)) + " is on two actions");
            if (a != Action::Back && (D::KeptOnBack(k) || D::Reserved(k)))
                return fail(std::string(D::Name(k)) + " cannot be on " + eng::ActionName(a));
        }
    }
    for (Action a : kActions) D::List(map, a) = std::move(lists[static_cast<size_t>(a)]);
    return true;
}

// Takes the key away from whichever other action has it, then rebuilds this action's list as that
// key plus its kept ones. With Gas=W and Brake=S, giving S to Gas swaps them and Brake gets W.
// With Gas=W,Up and Brake=S,Down, Brake just loses S and Gas ends with S alone.
template <typename T>
Remap RemapT(eng::KeyMap& map, Action action, T key) {
    using D = Device<T>;
    Remap r;
    if (D::Reserved(key) || D::KeptOnBack(key)) {
        r.outcome = Remap::Outcome::Kept;
        return r;
    }
    // A reference into the map, as theirs is below; the loop skips the action itself, so the two
    // never name the same list.
    std::vector<T>& mine = D::List(map, action);
    std::vector<T> kept, free;
    // Kept keys are set aside so that Back never gives one away in a swap and has them put back at
    // the end.
    for (T k : mine) (D::KeptOnBack(k) ? kept : free).push_back(k);
    // Only a lone match counts as unchanged: with W and Up bound, choosing W goes on and drops Up.
    if (free.size() == 1 && free[0] == key) {
        r.outcome = Remap::Outcome::Unchanged;
        return r;
    }
    for (Action other : kActions) {
        if (other == action) continue;
        std::vector<T>& theirs = D::List(map, other);
        const auto at = std::ranges::find(theirs, key);
        if (at == theirs.end()) continue;
        r.other = other;
        if (theirs.size() > 1) {
            theirs.erase(at);
            r.outcome = Remap::Outcome::Moved;
        } else if (!free.empty()) {  // the key was on neither list of ours, so free[0] is not it
            *at = free[0];
            r.outcome = Remap::Outcome::Swapped;
            r.otherGot = D::Name(free[0]);
        } else {
            // This action has no key to give in exchange. Returning before mine is written leaves
            // both lists as they were.
            r.outcome = Remap::Outcome::OnlyOne;
            return r;
        }
        // Decode lets a key be on one action only, so there is no second holder to look for.
        break;
    }
    mine = {key};
    mine.insert(mine.end(), kept.begin(), kept.end());
    return r;
}

}  // namespace

// These names are the stored format: changing one makes tables saved with the old name fail to
// decode.
const char* ButtonName(ControllerButton b) {
    switch (b) {
        case ControllerButton::A: return "A";
        case ControllerButton::B: return "B";
        case ControllerButton::X: return "X";
        case ControllerButton::Y: return "Y";
        case ControllerButton::Back: return "Back";
        case ControllerButton::Guide: return "Guide";
        case ControllerButton::Start: return "Start";
        case ControllerButton::LeftStick: return "LeftStick";
        case ControllerButton::RightStick: return "RightStick";
        case ControllerButton::LeftShoulder: return "LeftShoulder";
        case ControllerButton::RightShoulder: return "RightShoulder";
        case ControllerButton::DpadUp: return "DpadUp";
        case ControllerButton::DpadDown: return "DpadDown";
        case ControllerButton::DpadLeft: return "DpadLeft";
        case ControllerButton::DpadRight: return "DpadRight";
        case ControllerButton::Other: return "";
    }
    return "";
}

// Matches exactly, letter case included.
ControllerButton ButtonFromName(std::string_view name) {
    for (ControllerButton b : kAllButtons)
        if (name == ButtonName(b)) return b;
    return ControllerButton::Other;
}

std::string Encode(const eng::KeyMap& map, InputDevice device) {
    return device == InputDevice::Keyboard ? EncodeT<Key>(map) : EncodeT<ControllerButton>(map);
}

bool Decode(std::string_view text, InputDevice device, eng::KeyMap& map, std::string& why) {
    return device == InputDevice::Keyboard ? DecodeT<Key>(text, map, why) : DecodeT<ControllerButton>(text, map, why);
}

Remap RemapKey(eng::KeyMap& map, Action action, Key key) { return RemapT(map, action, key); }
Remap RemapButton(eng::KeyMap& map, Action action, ControllerButton button) { return RemapT(map, action, button); }

bool SameTable(const eng::KeyMap& a, const eng::KeyMap& b, InputDevice device) {
    return device == InputDevice::Keyboard ? a.keys == b.keys : a.buttons == b.buttons;
}

}  // namespace keytables
