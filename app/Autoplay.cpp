/*
 * Plays a number of missions through the scene's own buttons, stepping frames until the panel,
 * scene or ending it waits for appears. Play passes the menu and garage once; each PlayMission
 * then goes from the briefing to the end panel and returns when the reloaded world has a new
 * mission, which is where the next call begins. The waits are bounded, and one that runs out ends
 * the run with code 2, while a failed mission is counted and play goes on. RunAutoplay wraps this
 * with the summary and the speed figures.
 */
#include "app/Autoplay.h"

#include "app/Autopilot.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/paths/RoadGraph.h"
#include "engine/ui/Button.h"
#include "game/garage/UIGarage.h"
#include "game/garage/UIMainMenu.h"
#include "game/missions/Mission.h"
#include "game/state/GameSaver.h"
#include "game/truck/DriveInput.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/UIWorld.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace app {

namespace {

const char* TypeName(MissionType t) {
    for (auto& [name, value] : eng::EnumNames<MissionType>::values)
        if (value == t) return name;
    return "?";
}

// Host, settings and stream are borrowed by reference and must outlive the object; RunAutoplay
// keeps it on its stack for one run.
class Player {
public:
    Player(ScenarioHost& host, const AutoplaySettings& s, std::ostream& out) : host_(host), s_(s), out_(out) {}

    int Play() {
        if (!Menus()) return Stuck("the main menu and garage did not lead to the world");
        int failed = 0;
        for (int i = 1; i <= s_.missions; ++i) {
            // Outcomes 0, 1, 0 add up to one failure and the run returns 1. Being stuck stops at
            // once, because the next mission relies on the world this one should have reached.
            const int outcome = PlayMission(i);
            if (outcome == 2) return 2;
            failed += outcome;
        }
        return failed > 0 ? 1 : 0;
    }

private:
    eng::World& world() { return host_.world(); }

    // Frames until `done` holds or `seconds` of real time have passed; whether it held.
    bool Until(float seconds, const std::function<bool()>& done) {
        // The wait is counted in frames, so it does not depend on the host's speed: 5 s at a step
        // of 0.1 is about 51 frames. The added 1 makes up for the cut fraction and gives even a
        // tiny wait one frame.
        const int frames = static_cast<int>(seconds / host_.frameStep()) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            host_.StepFrames(1);
        }
        // The last step may have brought the condition about, so it is asked once more.
        return done();
    }
    void Look() { host_.StepFrames(static_cast<int>(s_.panelPause / host_.frameStep()) + 1); }

    // Presses a button once it takes input.
    bool Press(const eng::Ref<eng::Button>& b) {
        std::string error;
        // The reference is tested anew before each frame, so a button that is not there yet counts
        // as not ready instead of being dereferenced.
        if (!Until(5, [&] { return b && b->IsPressable(); })) return false;
        return host_.Click(b->object(), error);
    }

    int Stuck(const std::string& why) {
        out_ << "autoplay: stuck: " << why << "\n";
        return 2;
    }

    bool Menus() {
        if (!Until(5, [&] { return world().FindObjectOfType<UIMainMenu>() != nullptr; })) return false;
        Look();
        if (!Press(world().FindObjectOfType<UIMainMenu>()->btnContinue)) return false;
        return Garage();
    }

    // In the garage: repairs the chosen truck when it is damaged and the money covers the
    // price it shows, then drives off with it.
    bool Garage() {
        if (!Until(5, [&] { return world().FindObjectOfType<UIGarage>() != nullptr; })) return false;
        Look();
        UIGarage& garage = *world().FindObjectOfType<UIGarage>();
        // Truck, health and price are read before the press, since the line printed afterwards
        // tells the state before the repair.
        const int32_t car = garage.cCar;
        const int32_t health = GameSaver::LoadCHP(car);
        const int32_t price = UIGarage::RepairPrice(car);
        // An active repair button is what stands for damage here; the health is only printed.
        if (garage.btnRepair && garage.btnRepair->object()->activeInHierarchy() &&
            GameSaver::PlayerMoney() >= static_cast<float>(price)) {
            if (!Press(garage.btnRepair)) return false;
            out_ << "garage: truck " << car << " repaired from " << health << "% for " << UIWorld::FormatMoney(price)
                 << "\n";
            Look();
        }
        return Press(garage.btnPlay);
    }

    // A player who sees the truck damaged at a mission's start pauses and goes to the
    // garage: the briefing covers the pause button, so the drive has begun.
    bool ToGarage(UIWorld& ui) {
        Look();
        if (!Press(ui.btnPause)) return false;
        Look();
        if (!Press(ui.btnPExit)) return false;
        return Garage();
    }

    // 0 delivered, 1 failed, 2 stuck.
    int PlayMission(int n) {
        if (!Until(5, [&] { return Mission::cMission && UIWorld::uiWorld && UIWorld::uiWorld->panelMission &&
                                    UIWorld::uiWorld->panelMission->activeInHierarchy(); }))
            return Stuck("no briefing for mission " + std::to_string(n));
        UIWorld& ui = *UIWorld::uiWorld;
        Mission& m = *Mission::cMission;
        // Index, type and offered reward are kept from before the drive. The report prints the
        // offered sum for a failed mission and the mission's current money for a delivered one.
        const int32_t index = GameSaver::CLevel();
        const MissionType type = m.missionType;
        const int32_t offered = m.missionMoney;
        Look();
        if (!Press(ui.btnMStart)) return Stuck("the briefing's button");
        Look();
        if (!Press(ui.btnStoreContinue)) return Stuck("the boosts panel's button");
        // The flag allows one garage trip per mission. Without it, a truck the player cannot
        // afford to repair would be sent back for ever. The call below passes the same n, so the
        // trip does not use up a mission.
        if (!garageVisited_ && GameSaver::LoadCHP(GameSaver::PlayerCCar()) < UIGarage::kFullHealth) {
            garageVisited_ = true;
            // The reference goes empty when the old mission is destroyed. Waiting for a mission
            // alone could be met by the old one, and ui and m belong to the world being left, so
            // neither is used after this.
            eng::Ref<Mission> left(&m);
            if (!ToGarage(ui)) return Stuck("the way to the garage and back");
            if (!Until(5, [&] { return !left && Mission::cMission; })) return Stuck("the world did not load again");
            return PlayMission(n);
        }
        garageVisited_ = false;
        const double start = world().time().time;
        if (!Drive(m)) return Stuck("no truck to drive");

        // Two limits end the wait: the game clock passing driveTimeout, or frames worth twice that
        // time. With 600 s that is 1200 s of frames, so a world whose clock stands still cannot
        // hold the run for ever.
        auto ended = [&] {
            return (ui.panelMissionDone && ui.panelMissionDone->activeInHierarchy()) ||
                   (ui.panelMissionF && ui.panelMissionF->activeInHierarchy());
        };
        // Game time, so a slow drive is judged by the game's clock, not the host's.
        if (!Until(s_.driveTimeout * 2, [&] { return ended() || world().time().time - start > s_.driveTimeout; }) || !ended())
            return Stuck("mission " + std::to_string(n) + " did not end");
        const bool delivered = ui.panelMissionDone->activeInHierarchy();
        // The report comes before the press, because the press leads to a new world and m is gone
        // with the old one.
        Report(n, index, type, delivered ? Mission::cMissionMoney : offered, world().time().time - start, m, delivered);
        Look();
        if (!Press(delivered ? ui.btnMDContinue : ui.btnMFRestart)) return Stuck("the end panel's button");
        // The next world start replaces this mission.
        eng::Ref<Mission> old(&m);
        if (!Until(5, [&] { return !old && Mission::cMission; })) return Stuck("the world did not load again");
        return delivered ? 0 : 1;
    }

    bool Drive(const Mission& m) {
        eng::Object* truck = PlayerCar::playerCarGo.get();
        const eng::Object* dest = m.destinationPoint.get();
        if (!truck || !dest) return false;
        const eng::Vec3 from = truck->transform().position();
        const eng::Vec3 to = dest->transform().position();
        std::vector<eng::Vec3> route;
        if (const auto* roads = world().FindObjectOfType<eng::RoadGraph>()) {
            eng::RoadRoute r = roads->FindRoute(from, to);
            if (r.found) route = std::move(r.points);
        }
        // The destination itself closes the route. Without a road graph or a found way it is the
        // only point, and the truck heads straight for it.
        route.push_back(to);
        // The autopilot takes the player's place at the controls, as a command a replay can redo.
        eng::Json args = eng::Json::array({s_.speedLimit});
        for (const eng::Vec3& p : route) args.push_back(eng::Json::array({p.x, p.y, p.z}));
        const auto* driveTo = eng::TypeRegistry::Get().FindStaticOperation("Autopilot.DriveTo");
        if (!driveTo) return false;
        std::string command = "call Autopilot.DriveTo";
        for (const eng::Json& a : args) command += " " + a.dump();
        // The command is the call as text, such as `call Autopilot.DriveTo 40.0 [12.0,0.0,8.5]`,
        // and is recorded before it runs, so a replay meets it ahead of the frames it affects.
        host_.Record(command);
        (*driveTo)(args);
        return true;
    }
    void Report(int n, int32_t index, MissionType type, int32_t reward, double seconds, const Mission& m, bool delivered) {
        const PlayerCar* car = PlayerCar::playerCar.get();
        // A missing car or a full health of 0 reports 0% instead of dividing by zero; the cast
        // cuts the fraction off.
        const int health = car && car->carHp > 0 ? static_cast<int>(car->cCarHp / car->carHp * 100) : 0;
        char line[256];
        std::snprintf(line, sizeof line, "mission %d/%d: index %d, %s, reward %s, time %.1f s, cargo %d/%d, truck %d%%, %s",
                      n, s_.missions, index, TypeName(type), UIWorld::FormatMoney(reward).c_str(), seconds,
                      m.cargoItemCount, m.startCargoItemCount, health, delivered ? "delivered" : "failed");
        out_ << line << "\n";
    }

    bool garageVisited_ = false;  // for this mission: the next start drives on, repaired or not
    ScenarioHost& host_;
    const AutoplaySettings& s_;
    std::ostream& out_;
};

}  // namespace

int RunAutoplay(ScenarioHost& host, const AutoplaySettings& settings, std::ostream& out) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double playStart = host.world().time().unscaledTime;
    Player player(host, settings, out);
    const int code = player.Play();
    out << "autoplay: " << (code == 0 ? "every mission delivered" : code == 1 ? "a mission failed" : "stuck") << "\n";
    // Play time is what a player would have sat through: the frames' own clock.
    const double played = host.world().time().unscaledTime - playStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char line[160];
    // 300 s of play in 0.5 s prints as 600x. A wall time of 0 prints 0x rather than dividing by
    // it.
    std::snprintf(line, sizeof line, "autoplay: %.0f s of play in %.2f s, %.0fx real time (goal >= %.0fx)", played, wall,
                  wall > 0 ? played / wall : 0.0, kAutoplaySpeedGoal);
    out << line << "\n";
    return code;
}

}  // namespace app
