/*
 * Writes a run of the game to a text file, reads such a file back, and hashes the world's state so
 * that two runs can be compared. ReplayWriter puts out the header in Open and then one line per
 * entry, and ReadReplay turns those lines back into a Replay. EventLine and ParseEvent mirror each
 * other, so a change to the field order or to the set of fields has to be made in both. Floats
 * travel as hexadecimal text, which keeps their exact value on the way through the file.
 */
#include "app/Replay.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/PrefsStore.h"

#include <nlohmann/json.hpp>

#include <cinttypes>
#include <cstring>
#include <fstream>
#include <sstream>

namespace app {

namespace {

constexpr const char* kMagic = "truckgame-replay 1";

// FNV-1a over the bytes of what is hashed, in a fixed order.
struct Hasher {
    uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the raw bytes of the value, so a single differing bit changes the result: 0.0f
        // and -0.0f count as different. Pass plain scalars here, since padding bytes in a struct
        // would get into the hash; Vec goes component by component for that reason.
        Bytes(&v, sizeof v);
    }
    void Vec(const eng::Vec3& v) { Value(v.x), Value(v.y), Value(v.z); }
};

// Goes parent first, then children in their stored order, so the same objects in another order
// give another hash. Local values are enough because each parent's own transform is hashed on the
// way down.
void HashObject(const eng::Object& o, Hasher& h) {
    const eng::Transform& t = o.transform();
    h.Vec(t.localPosition());
    const eng::Quat q = t.localRotation();
    h.Value(q.w), h.Value(q.x), h.Value(q.y), h.Value(q.z);
    h.Vec(t.localScale());
    h.Value(o.activeSelf());
    if (const auto* body = o.GetComponent<eng::RigidBody>()) {
        h.Vec(body->velocity());
        h.Vec(body->angularVelocity());
    }
    for (const eng::Object* c : o.children()) HashObject(*c, h);
}

std::string Hex(float v) {
    char buf[40];
    // %a prints the binary value without rounding, for example 0x1p-1 for 0.5, and widening a
    // float to double is exact, so strtof gets back the same float.
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
    return buf;
}

// The event's fields in declaration order; floats exact.
std::string EventLine(const eng::PlatformEvent& e) {
    // Each value is written with a space in front, which is why Event can print "e" directly
    // followed by this string.
    std::ostringstream s;
    auto f = [&s](float v) { s << ' ' << Hex(v); };
    auto i = [&s](long long v) { s << ' ' << v; };
    i(static_cast<int>(e.type)), i(e.timeMs);
    i(static_cast<int>(e.key.key)), i(e.key.platformCode), i(e.key.modifiers), i(e.key.repeat);
    f(e.mouse.x), f(e.mouse.y), f(e.mouse.dx), f(e.mouse.dy), i(static_cast<int>(e.mouse.button)), i(e.mouse.clicks);
    f(e.mouse.wheelX), f(e.mouse.wheelY), i(e.mouse.fromTouch);
    i(e.touch.fingerId), i(e.touch.deviceId), f(e.touch.x), f(e.touch.y), f(e.touch.dx), f(e.touch.dy), f(e.touch.pressure);
    i(e.controller.id), i(static_cast<int>(e.controller.button)), i(static_cast<int>(e.controller.axis)), f(e.controller.value);
    f(e.accelerometer.x), f(e.accelerometer.y), f(e.accelerometer.z);
    i(e.window.width), i(e.window.height), i(e.window.pixelWidth), i(e.window.pixelHeight);
    return s.str();
}

bool ParseEvent(std::istringstream& s, eng::PlatformEvent& e) {
    // Reads a token first and hands it to strtof, since stream extraction into a float does not
    // reliably take hexadecimal floats.
    auto f = [&s](float& v) {
        std::string t;
        if (!(s >> t)) return false;
        char* end = nullptr;
        v = std::strtof(t.c_str(), &end);
        return end && *end == '\0';
    };
    // Goes through long long so that a field of a narrow character type would still be read as a
    // number and not as one character.
    auto i = [&s](auto& v) {
        long long x;
        if (!(s >> x)) return false;
        v = static_cast<std::remove_reference_t<decltype(v)>>(x);
        return true;
    };
    // Enums and flags are read as plain ints and converted once the whole line has parsed.
    int type = 0, key = 0, button = 0, cbutton = 0, axis = 0;
    int repeat = 0, fromTouch = 0;
    const bool ok = i(type) && i(e.timeMs) && i(key) && i(e.key.platformCode) && i(e.key.modifiers) && i(repeat) &&
                    f(e.mouse.x) && f(e.mouse.y) && f(e.mouse.dx) && f(e.mouse.dy) && i(button) && i(e.mouse.clicks) &&
                    f(e.mouse.wheelX) && f(e.mouse.wheelY) && i(fromTouch) && i(e.touch.fingerId) && i(e.touch.deviceId) &&
                    f(e.touch.x) && f(e.touch.y) && f(e.touch.dx) && f(e.touch.dy) && f(e.touch.pressure) &&
                    i(e.controller.id) && i(cbutton) && i(axis) && f(e.controller.value) && f(e.accelerometer.x) &&
                    f(e.accelerometer.y) && f(e.accelerometer.z) && i(e.window.width) && i(e.window.height) &&
                    i(e.window.pixelWidth) && i(e.window.pixelHeight);
    // The upper bound is AppDidEnterForeground, so an event type placed after it in the enum has
    // to move this check or its events are refused.
    if (!ok || type < 0 || type > static_cast<int>(eng::PlatformEventType::AppDidEnterForeground)) return false;
    e.type = static_cast<eng::PlatformEventType>(type);
    e.key.key = static_cast<eng::Key>(key);
    e.key.repeat = repeat != 0;
    e.mouse.button = static_cast<eng::MouseButton>(button);
    e.mouse.fromTouch = fromTouch != 0;
    e.controller.button = static_cast<eng::ControllerButton>(cbutton);
    e.controller.axis = static_cast<eng::ControllerAxis>(axis);
    return true;
}

bool ParseFloat(const std::string& t, float& v) {
    char* end = nullptr;
    v = std::strtof(t.c_str(), &end);
    // The empty check is needed because strtof on "" leaves end at the terminator, which would
    // look like a full match.
    return !t.empty() && end && *end == '\0';
}

}  // namespace

uint64_t WorldStateHash(const eng::World& world, const eng::PrefsStore* prefs) {
    Hasher h;
    h.Value(world.time().time);
    for (const eng::Object* r : world.roots()) HashObject(*r, h);
    // Without a store the hash covers the time and the objects alone, so compare hashes made with
    // the same choice.
    if (prefs) {
        const std::string c = prefs->Contents();
        h.Bytes(c.data(), c.size());
    }
    return h.h;
}

std::unique_ptr<ReplayWriter> ReplayWriter::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write the replay " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::fprintf(f, "%s\nseed %" PRIu64 "\nscene %s\nstep %s\n", kMagic, header.seed, header.scene.c_str(), Hex(header.frameStep).c_str());
    if (!header.lang.empty()) std::fprintf(f, "lang %s\n", header.lang.c_str());
    // Dumping the contents as a JSON string escapes line breaks, which keeps the whole store on
    // one line of the file.
    std::fprintf(f, "prefs %s\n", nlohmann::json(header.prefs).dump().c_str());
    std::fflush(f);
    // The constructor is private, so std::make_unique cannot be used here.
    return std::unique_ptr<ReplayWriter>(new ReplayWriter(f));
}

ReplayWriter::~ReplayWriter() { std::fclose(f_); }

void ReplayWriter::Event(const eng::PlatformEvent& e) { std::fprintf(f_, "e%s\n", EventLine(e).c_str()); }

void ReplayWriter::Screen(int width, int height, float scale) {
    // Writes a line when something differs from the last one written. The stored values start at
    // -1, so the first real size gets through.
    if (width == lastWidth_ && height == lastHeight_ && scale == lastScale_) return;
    lastWidth_ = width, lastHeight_ = height, lastScale_ = scale;
    std::fprintf(f_, "s %d %d %s\n", width, height, Hex(scale).c_str());
}

// The text must not contain a line break, because ReadReplay takes each line as one entry.
void ReplayWriter::Command(const std::string& line) { std::fprintf(f_, "r %s\n", line.c_str()); }

void ReplayWriter::Frame(float dt, uint64_t hash) {
    // The hash is padded to 16 digits, so 0x1f becomes 000000000000001f; ReadReplay refuses
    // another length.
    std::fprintf(f_, "f %s %016" PRIx64 "\n", Hex(dt).c_str(), hash);
    std::fflush(f_);
}

bool ReadReplay(const std::string& path, Replay& replay, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open the replay " + path;
        return false;
    }
    std::string line;
    int n = 0;
    // Returns false so that a caller can report the current line and leave in one statement.
    auto bad = [&](const std::string& why) {
        error = path + ":" + std::to_string(n) + ": " + why;
        return false;
    };
    ++n;
    if (!std::getline(in, line) || line != kMagic) return bad("not a replay of this game (it starts \"" + line.substr(0, 40) + "\")");
    // Cleared after the first line is accepted, so a file of another kind leaves the caller's
    // replay as it was. A later error can leave it partly filled.
    replay = {};
    std::vector<ReplayEntry> pending;  // the entries of a frame that has not ended yet
    bool body = false;
    while (std::getline(in, line)) {
        ++n;
        if (in.eof()) break;  // a last line without its line end was cut short by a crash
        if (line.empty()) continue;
        const size_t sp = line.find(' ');
        const std::string kind = line.substr(0, sp), rest = sp == std::string::npos ? "" : line.substr(sp + 1);
        std::istringstream s(rest);
        // Header lines count until the first entry; after that the same words fall through to the
        // unknown entry error.
        if (!body && (kind == "seed" || kind == "scene" || kind == "step" || kind == "lang" || kind == "prefs")) {
            if (kind == "seed" && !(s >> replay.header.seed)) return bad("bad seed");
            if (kind == "scene") replay.header.scene = rest;
            if (kind == "step" && !(ParseFloat(rest, replay.header.frameStep) && replay.header.frameStep > 0)) return bad("bad step");
            if (kind == "lang") replay.header.lang = rest;
            if (kind == "prefs") {
                // With exceptions off, malformed text gives a discarded value, which is not a
                // string either, so the one check below covers both cases.
                const auto j = nlohmann::json::parse(rest, nullptr, false);
                if (!j.is_string()) return bad("bad prefs");
                replay.header.prefs = j.get<std::string>();
            }
            continue;
        }
        body = true;
        ReplayEntry e;
        if (kind == "e") {
            e.kind = ReplayEntry::Kind::Event;
            if (!ParseEvent(s, e.event)) return bad("bad event");
        } else if (kind == "s") {
            e.kind = ReplayEntry::Kind::Screen;
            std::string scale;
            if (!(s >> e.width >> e.height >> scale) || !ParseFloat(scale, e.scale)) return bad("bad screen");
        } else if (kind == "r") {
            e.kind = ReplayEntry::Kind::Command;
            e.command = rest;
        } else if (kind == "f") {
            e.kind = ReplayEntry::Kind::Frame;
            std::string dt, hash;
            // Written as !(dt >= 0) so that NaN is refused too, which ParseFloat would let
            // through.
            if (!(s >> dt >> hash) || !ParseFloat(dt, e.dt) || !(e.dt >= 0) || hash.size() != 16) return bad("bad frame");
            e.hash = std::strtoull(hash.c_str(), nullptr, 16);
        } else {
            return bad("unknown entry \"" + kind + "\"");
        }
        const bool frame = e.kind == ReplayEntry::Kind::Frame;
        // Entries wait here until their frame line arrives. From "e, e, f, e" the first three
        // reach the replay and the last is dropped with the unfinished frame.
        pending.push_back(std::move(e));
        if (frame) {
            for (auto& p : pending) replay.entries.push_back(std::move(p));
            pending.clear();
        }
    }
    // The scene has no usable default, while a missing seed or step keeps the values from
    // ReplayHeader.
    if (replay.header.scene.empty()) return bad("no scene in the header");
    return true;
}

}  // namespace app
