#pragma once
// Runs a scenario script (docs/scenarios.md) against a world through a host that knows the
// engine modules. The runner itself only parses, looks objects up, compares and reports.
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace eng::ads {
class TestNetwork;
}

namespace app {

// What a scenario can do to the running game beyond the core.
class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;
    virtual eng::World& world() = 0;
    virtual void StepFrames(int frames) = 0;
    virtual float frameStep() const = 0;
    virtual bool LoadScene(const std::string& name, std::string& error) = 0;
    // Whether the object is a control at all (a button or pointer events).
    virtual bool IsControl(eng::Object* o) = 0;
    // Controls: false with `error` set when the control cannot be used now.
    virtual bool Click(eng::Object* o, std::string& error) = 0;
    virtual bool Hold(eng::Object* o, std::string& error) = 0;
    virtual bool Release(eng::Object* o, std::string& error) = 0;
    virtual std::optional<std::string> ReadText(eng::Object* o) = 0;
    virtual int PrefInt(const std::string& key, int def) = 0;
    virtual float PrefFloat(const std::string& key, float def) = 0;
    virtual void SetPrefInt(const std::string& key, int v) = 0;
    virtual void SetPrefFloat(const std::string& key, float v) = 0;
    virtual bool HasPref(const std::string& kind, const std::string& key) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    // A command that changes the world outside the host's own calls (set, timescale,
    // call), as a replay must redo it; before it runs.
    virtual void Record(const std::string&) {}
    // A key going down or up through the window's event queue (window runs only).
    virtual bool Key(const std::string& name, bool down, std::string& error) = 0;
};

struct ScenarioResult {
    int passed = 0;
    int failed = 0;
    bool aborted = false;  // a command could not run (bad name, bad syntax)
    bool ok() const { return failed == 0 && !aborted; }
};

class ScenarioRunner {
public:
    ScenarioRunner(ScenarioHost& host, std::ostream& out);
    ~ScenarioRunner();
    ScenarioResult RunFile(const std::string& path);
    ScenarioResult RunText(const std::string& text, const std::string& name = "script");

    // Looks up an object by '/'-separated path from a root, or by name anywhere (inactive
    // objects included). Null when there is none.
    static eng::Object* FindObject(eng::World& w, const std::string& nameOrPath);

private:
    struct Error {
        std::string message;
    };
    void RunLine(const std::vector<std::string>& tok);
    eng::Json Query(const std::vector<std::string>& tok, size_t& i);
    void Expect(const std::vector<std::string>& tok);
    void Wait(const std::vector<std::string>& tok);
    void Ads(const std::vector<std::string>& tok);
    eng::ads::TestNetwork& AdNetwork(const std::string& name);
    bool Compare(const eng::Json& actual, const std::string& op, const eng::Json& expected, double tol) const;
    eng::Object* Need(const std::string& name);
    eng::Component* NeedComponent(eng::Object* o, const std::string& typeName);
    eng::Json CallOperation(const std::vector<std::string>& tok, size_t& i);
    static eng::Json ParseValue(const std::string& s);

    ScenarioHost& host_;
    std::ostream& out_;
    ScenarioResult result_;
    int line_ = 0;
    std::string file_;
    std::vector<std::string> logLines_;
};

}  // namespace app
