/*
 * Ties the autopilot to operations that scripts call by name and measures each drive. DriveTo
 * turns its JSON arguments into a route, switches the player's input off, makes sure the truck
 * carries both the pilot and the measuring component, and restarts the measurement. The other
 * operations look the pilot up on the truck and throw a FieldError when it has none, so DriveTo
 * normally comes first. The measuring component shares the truck with the pilot, reads its arrival
 * flag in each fixed step and stops counting once that is set.
 */
#include "app/AutopilotDriver.h"

#include "app/Autopilot.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/vehicle/VehicleController.h"
#include "game/truck/DriveInput.h"
#include "game/truck/PlayerCar.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace app {

namespace {

using eng::Json;

eng::Object& Truck(const std::string& op) {
    eng::Object* truck = PlayerCar::playerCarGo.get();
    if (!truck) throw eng::FieldError(op + ": this scene has no player truck");
    return *truck;
}

Autopilot& Pilot(const std::string& op) {
    Autopilot* pilot = Truck(op).GetComponent<Autopilot>();
    if (!pilot) throw eng::FieldError(op + ": the autopilot is not driving (call Autopilot.DriveTo first)");
    return *pilot;
}

eng::Vec3 Point(const std::string& op, const Json& p) {
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
        throw eng::FieldError(op + ": expected a point [x, y, z], got " + p.dump());
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// The arguments are checked and the route is complete before anything in the scene changes, so a
// bad call throws and leaves a running drive as it was. The arguments [40, [0,0,5], [0,0,9]] give
// a limit of 40 km/h and a route of two points.
Json DriveTo(const Json& args) {
    const std::string op = "Autopilot.DriveTo";
    if (!args.is_array() || args.size() < 2 || !args[0].is_number())
        throw eng::FieldError(op + ": expected a speed limit, then points or the name of a route object, got " +
                              args.dump());
    eng::Object& truck = Truck(op);
    std::vector<eng::Vec3> route;
    if (args[1].is_string()) {
        const eng::Object* r = truck.world().Find(args[1].get<std::string>(), true);
        if (!r) throw eng::FieldError(op + ": no route object \"" + args[1].get<std::string>() + "\"");
        for (const eng::Object* p : r->children()) route.push_back(p->transform().position());
        if (route.empty()) throw eng::FieldError(op + ": the route object \"" + r->name() + "\" has no points");
    } else {
        for (size_t i = 1; i < args.size(); ++i) route.push_back(Point(op, args[i]));
    }
    if (auto* input = truck.world().FindObjectOfType<DriveInput>()) input->SetEnabled(false);
    // A later call reuses both components. Restart clears the measurements, while the pilot's
    // count of retries runs on from route to route.
    Autopilot* pilot = truck.GetComponent<Autopilot>();
    if (!pilot) pilot = truck.AddComponent<Autopilot>();
    AutopilotDriver* driver = truck.GetComponent<AutopilotDriver>();
    if (!driver) driver = truck.AddComponent<AutopilotDriver>();
    pilot->speedLimit = args[0].get<float>();
    pilot->SetRoute(std::move(route));
    driver->Restart();
    return Json();
}

}  // namespace

void AutopilotDriver::Restart() {
    seconds = metres = topSpeed = 0;
    started_ = false;
}

void AutopilotDriver::OnFixedUpdate() {
    const Autopilot* pilot = GetComponent<Autopilot>();
    if (!pilot || pilot->arrived()) return;
    const eng::Vec3 at = transform().position();
    // The first step after a restart only notes the position; otherwise the way from the old
    // drive's last point would count as driven.
    if (started_) metres += glm::distance(at, last_);
    last_ = at;
    started_ = true;
    seconds += world().time().deltaTime;
    // Speed() is signed, so backing up does not raise the top speed.
    if (const auto* v = GetComponent<eng::VehicleController>()) topSpeed = std::max(topSpeed, v->Speed());
}

void RegisterAutopilotDriver() {
    eng::RegisterComponent<AutopilotDriver>("AutopilotDriver", [](eng::TypeBuilder<AutopilotDriver>& f) {
        f.Field("seconds", &AutopilotDriver::seconds);
        f.Field("metres", &AutopilotDriver::metres);
        f.Field("topSpeed", &AutopilotDriver::topSpeed);
    });
    auto& reg = eng::TypeRegistry::Get();
    reg.AddStaticOperation("Autopilot.DriveTo", DriveTo);
    reg.AddStaticOperation("Autopilot.arrived", [](const Json&) { return Json(Pilot("Autopilot.arrived").arrived()); });
    reg.AddStaticOperation("Autopilot.Stop", [](const Json&) {
        Pilot("Autopilot.Stop").Stop();
        return Json();
    });
    reg.AddStaticOperation("Autopilot.figures", [](const Json&) {
        const std::string op = "Autopilot.figures";
        const Autopilot& pilot = Pilot(op);
        const AutopilotDriver* d = Truck(op).GetComponent<AutopilotDriver>();
        // Tenths: figures a reader compares from run to run.
        const auto tenths = [](float v) { return std::round(static_cast<double>(v) * 10) / 10; };
        // Rounding in double keeps the printed figure short: 12.34 becomes 123.4, then 123, then
        // 12.3. A truck with a pilot but no measuring component reports zeros.
        return Json{{"seconds", tenths(d ? d->seconds : 0)}, {"metres", tenths(d ? d->metres : 0)},
                    {"topSpeed", tenths(d ? d->topSpeed : 0)}, {"arrived", pilot.arrived()}, {"retries", pilot.retries()}};
    });
}

}  // namespace app
