#pragma once
// Recorded runs: the seed, the first scene, the saves the run started from, and everything
// that came into the world frame by frame (window events, the screen size, clicks and the
// automation's commands, each frame's time step and the world's state hash). Replaying
// feeds it back to a fresh world of the same build, which then matches bit for bit.
//
// The file is text, one entry a line, flushed frame by frame so a crash keeps it:
//   truckgame-replay 1
//   seed 1 | scene StartScene | step <hexfloat> | lang ru | prefs <store file, escaped>
//   e <platform event fields>        s <drawable w> <h> <pixels per point>
//   r <scenario command>              f <dt hexfloat> <state hash, 16 hex>
// Entries before an `f` line happen before that frame's step.
#include "engine/platform/PlatformEvent.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class PrefsStore;
class World;
}  // namespace eng

namespace app {

// Every object's place, scale and activity, every rigid body's motion, the game time and
// the save store: what two runs of the same input must agree on.
uint64_t WorldStateHash(const eng::World& world, const eng::PrefsStore* prefs);

struct ReplayHeader {
    uint64_t seed = 1;
    std::string scene;
    float frameStep = 1.0f / 60.0f;
    std::string lang;
    std::string prefs;  // the store's contents at the start
};

struct ReplayEntry {
    enum class Kind { Event, Screen, Command, Frame } kind = Kind::Frame;
    eng::PlatformEvent event;
    int width = 0, height = 0;
    float scale = 1;
    std::string command;
    float dt = 0;
    uint64_t hash = 0;
};

class ReplayWriter {
public:
    // Null with `error` set when the file cannot be written.
    static std::unique_ptr<ReplayWriter> Open(const std::string& path, const ReplayHeader& header, std::string& error);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void Event(const eng::PlatformEvent& e);
    void Screen(int width, int height, float scale);
    void Command(const std::string& line);
    // Ends the frame: its step and the state after it; the file is flushed.
    void Frame(float dt, uint64_t hash);

private:
    explicit ReplayWriter(std::FILE* f) : f_(f) {}
    std::FILE* f_;
    int lastWidth_ = -1, lastHeight_ = -1;
    float lastScale_ = -1;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayEntry> entries;
};

// Reads a whole replay; false with `error` naming the line when it is damaged. A file
// cut short (a crash while recording) reads up to its last whole frame.
bool ReadReplay(const std::string& path, Replay& replay, std::string& error);

}  // namespace app
