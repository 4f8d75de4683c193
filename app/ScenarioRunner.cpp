/*
 * Runs text scripts that drive and check a game through a ScenarioHost. RunFile reads the script,
 * RunText cuts it into lines and Tokenize into tokens, and RunLine carries out one command; a line
 * that is no command is evaluated by Query and its value printed. Query and CallOperation take an
 * index into the tokens and move it past what they used, which is how Expect and Wait find the
 * operator that follows. A check that does not hold is counted in result_ and the script goes on,
 * while an exception ends the run. The call, set, place and timescale commands pass their text to
 * the host's Record before they act.
 */
#include "app/ScenarioRunner.h"

#include "engine/ads/AdNetworks.h"
#include "engine/ads/TestAdNetworks.h"
#include "engine/core/FrameQueue.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace app {

using eng::Json;

namespace {

// Splits on blanks; "quoted strings" and [ ] / { } groups stay whole (quotes kept).
// Sets `error` for an unterminated quote or an unbalanced bracket.
std::vector<std::string> Tokenize(const std::string& line, std::string& error) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuote = false, escaped = false;
    int depth = 0;
    for (char c : line) {
        if (inQuote) {
            cur += c;
            // A backslash shields the next character, so \" inside a string does not end it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inQuote = false;
            continue;
        }
        // A # starts a comment only at the start of a token outside brackets, so a#b stays one
        // token.
        if (c == '#' && depth == 0 && cur.empty()) break;
        if ((c == ' ' || c == '\t' || c == '\r') && depth == 0) {
            if (!cur.empty()) out.push_back(std::move(cur));
            // A moved-from string has an unspecified value, so it is cleared before it collects
            // the next token.
            cur.clear();
            continue;
        }
        // Brackets inside quotes do not reach these lines, because the quoted branch above
        // continues; "a]" leaves depth alone.
        if (c == '"') inQuote = true;
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        // Checked at each character and not just at the end, since "] [" would add up to zero.
        if (depth < 0) {
            error = "unbalanced \"" + std::string(1, c) + "\"";
            return {};
        }
        cur += c;
    }
    // Tokens are returned even with `error` set, so the caller has to look at `error` first.
    if (inQuote)
        error = "unterminated quote";
    else if (depth > 0)
        error = "unclosed [ or {";
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// Removes the quotes that Tokenize kept and resolves JSON escapes. Text that is quoted but is not
// valid JSON, such as "C:\dir" with its unknown escape \d, comes back as the raw characters
// between the quotes.
std::string Unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        try {
            return Json::parse(s).get<std::string>();
        } catch (...) {
            return s.substr(1, s.size() - 2);
        }
    }
    return s;
}

// Strict numbers for counts and durations: the whole token, finite, within [lo, hi].
// `what` names the argument in the message ("frames", "seconds", ...).
double Number(const std::string& t, const char* what, double lo, double hi) {
    double v = 0;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    if (ec == std::errc::result_out_of_range)
        throw std::runtime_error(std::string(what) + " is out of range: " + t);
    // from_chars also accepts "inf" and "nan", so the finite check is separate. Comparing p with
    // end refuses trailing text such as "5s".
    if (ec != std::errc() || p != end || !std::isfinite(v)) throw std::runtime_error(std::string(what) + " needs a number, got \"" + t + "\"");
    if (v < lo || v > hi) {
        std::ostringstream m;
        m << what << " must be between " << lo << " and " << hi << ", got " << t;
        throw std::runtime_error(m.str());
    }
    return v;
}

// The bounds must lie within int, because the checked value is cast to it. "12.5" stops at the dot
// and is reported as no whole number, while a value too large for long long gets the range
// message.
int WholeNumber(const std::string& t, const char* what, long long lo, long long hi) {
    long long v = 0;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    if (ec == std::errc() && p == end && v >= lo && v <= hi) return static_cast<int>(v);
    if (ec != std::errc::result_out_of_range && (ec != std::errc() || p != end))
        throw std::runtime_error(std::string(what) + " needs a whole number, got \"" + t + "\"");
    throw std::runtime_error(std::string(what) + " must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " + t);
}

// Nobody scripts more than a day of game time in one step; beyond it a count overflows.
constexpr double kMaxScriptSeconds = 86400;

// "name: message" once, though the message may already start with the name.
std::string Prefixed(const std::string& name, const std::string& message) {
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the message.
    return message.rfind(name, 0) == 0 ? message : name + ": " + message;
}

// These words also end the arguments of a call. A quoted "contains" keeps its quotes as a token,
// so it is still passed as an argument.
bool IsOperator(const std::string& t) {
    return t == "==" || t == "!=" || t == "<" || t == "<=" || t == ">" || t == ">=" || t == "~=" || t == "contains";
}

// Floats shown to six significant digits: 0.499999 reads better than its full binary value.
std::string Show(const Json& j) {
    if (j.is_string()) return "\"" + j.get<std::string>() + "\"";
    if (j.is_number_float()) {
        std::ostringstream s;
        s.precision(6);
        s << j.get<double>();
        return s.str();
    }
    if (j.is_array()) {
        std::string out = "[";
        // Elements go through Show again, so floats inside arrays are shortened as well.
        for (size_t k = 0; k < j.size(); ++k) out += (k ? ", " : "") + Show(j[k]);
        return out + "]";
    }
    return j.dump();
}

}  // namespace

using eng::Component;
using eng::Object;

namespace {
Object* SearchByName(Object* o, const std::string& name) {
    // Depth first, with a parent tested before its children. An object about to be destroyed is
    // not returned, but the search still goes on below it.
    if (o->name() == name && !o->destroyPending()) return o;
    for (Object* c : o->children())
        if (Object* f = SearchByName(c, name)) return f;
    return nullptr;
}
}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioHost& host, std::ostream& out) : host_(host), out_(out) {}
ScenarioRunner::~ScenarioRunner() = default;

// Tries the world's own lookup with the full text, then searches below each root for the first
// part of the path. For "Panel/Button" it looks for an object named Panel and asks that one for
// the child Button; if the child is missing, the next root is tried. Returns null when nothing
// fits.
Object* ScenarioRunner::FindObject(eng::World& w, const std::string& s) {
    if (Object* o = w.Find(s, true)) return o;
    const size_t slash = s.find('/');
    const std::string first = s.substr(0, slash);
    for (Object* r : w.roots()) {
        Object* f = SearchByName(r, first);
        if (!f) continue;
        if (slash == std::string::npos) return f;
        if (Object* g = f->FindChild(s.substr(slash + 1))) return g;
    }
    return nullptr;
}

// Decides a value's type by its spelling: 5 is a number, "5" a string, true a boolean and Truck a
// string. A bracket group that is not valid JSON also ends up as a string, so callers that need an
// array check for it.
Json ScenarioRunner::ParseValue(const std::string& s) {
    try {
        return Json::parse(s);
    } catch (...) {
        return Json(s);  // bare words are strings
    }
}

// Throws instead of returning null, so callers can use the result without a test.
Object* ScenarioRunner::Need(const std::string& name) {
    Object* o = FindObject(host_.world(), Unquote(name));
    if (!o) throw Error{"no object \"" + Unquote(name) + "\""};
    return o;
}

Component* ScenarioRunner::NeedComponent(Object* o, const std::string& typeName) {
    const eng::TypeInfo* t = eng::FindTypeInfo(typeName);
    if (!t) throw Error{"no component type \"" + typeName + "\""};
    for (auto& c : o->components())
        if (t->isInstance(c.get()) && !c->destroyPendingFlag()) return c.get();
    throw Error{"object \"" + o->Path() + "\" has no " + typeName};
}

// On entry i is at the token after "call"; on return it is at the operator, or at the end of the
// line. The arguments are collected before the operation runs, and its exceptions become an Error
// that starts with the operation's name.
Json ScenarioRunner::CallOperation(const std::vector<std::string>& tok, size_t& i) {
    // call <Class.Op> [args...]   or   call <object> <Type.Op> [args...]
    if (i >= tok.size()) throw Error{"call needs an operation"};
    const auto& reg = eng::TypeRegistry::Get();
    // Arguments run to the end of the line, or to the operator of an expectation.
    auto args = [&](size_t from) {
        Json a = Json::array();
        size_t k = from;
        for (; k < tok.size() && !IsOperator(tok[k]); ++k) a.push_back(ParseValue(tok[k]));
        // Moving i here tells both record and the caller where the arguments ended.
        i = k;
        return a;
    };
    // Joins the tokens as they were written, quotes included. For "expect call X.Y 3 == 4" it
    // records "call X.Y 3", without the comparison.
    auto record = [&](size_t from, size_t to) {
        std::string line = "call";
        for (size_t k = from; k < to; ++k) line += " " + tok[k];
        host_.Record(line);
    };
    if (const auto* op = reg.FindStaticOperation(tok[i])) {
        // Copied because args moves i before the name is needed for an error message.
        const std::string name = tok[i];
        const size_t from = i;
        Json a = args(i + 1);
        record(from, i);
        try {
            return (*op)(a);
        } catch (const std::exception& e) {
            throw Error{Prefixed(name, e.what())};
        }
    }
    // "Class.Op" that names no object is a missing operation, whatever follows it.
    if (i + 1 >= tok.size() || (tok[i].find('.') != std::string::npos && !FindObject(host_.world(), Unquote(tok[i]))))
        throw Error{"no operation \"" + tok[i] + "\""};
    Object* o = Need(tok[i]);
    const std::string& q = tok[i + 1];
    const size_t dot = q.find('.');
    if (dot == std::string::npos) throw Error{"expected Type.Operation, got \"" + q + "\""};
    Component* c = NeedComponent(o, q.substr(0, dot));
    // The operation is looked up in the component's own type information, not in the type found by
    // name.
    const auto& ops = c->typeInfo()->operations;
    auto it = ops.find(q.substr(dot + 1));
    if (it == ops.end()) throw Error{q.substr(0, dot) + " has no operation \"" + q.substr(dot + 1) + "\""};
    const size_t from = i;
    Json a = args(i + 2);
    // Recorded after args has set the end of the range and before the operation changes anything.
    record(from, i);
    try {
        return it->second(c, a);
    } catch (const std::exception& e) {
        throw Error{Prefixed(q, e.what())};
    }
}

// Evaluates the query that starts at tok[i] and leaves i behind its last token. For "expect text
// Title == Go" it starts with i at 1 and returns with i at 3, the place of the operator.
Json ScenarioRunner::Query(const std::vector<std::string>& tok, size_t& i) {
    auto need = [&](size_t n) {
        // Checks that n more tokens follow the query word, so the indexing below stays within the
        // line.
        if (i + n >= tok.size()) throw Error{"\"" + tok[i] + "\" needs " + std::to_string(n) + " argument(s)"};
    };
    const std::string cmd = tok[i];
    if (cmd == "text") {
        need(1);
        Object* o = Need(tok[i + 1]);
        auto t = host_.ReadText(o);
        if (!t) throw Error{"object \"" + o->Path() + "\" has no text"};
        i += 2;
        return *t;
    }
    if (cmd == "get") {
        need(2);
        Object* o = Need(tok[i + 1]);
        const std::string& q = tok[i + 2];
        const size_t dot = q.find('.');
        if (dot == std::string::npos) throw Error{"expected Type.field, got \"" + q + "\""};
        Component* c = NeedComponent(o, q.substr(0, dot));
        const eng::FieldInfo* f = c->typeInfo()->Field(q.substr(dot + 1));
        if (!f) throw Error{q.substr(0, dot) + " has no field \"" + q.substr(dot + 1) + "\""};
        i += 3;
        // Here write turns the field into JSON; its counterpart read, used by "set", fills the
        // field from JSON.
        return f->write(c, nullptr);
    }
    if (cmd == "pref") {
        need(2);
        const std::string kind = tok[i + 1], key = Unquote(tok[i + 2]);
        i += 3;
        // A key that is not stored gives null and not 0, so a script can tell the two apart with
        // "== null".
        if (kind == "int") return host_.HasPref("int", key) ? Json(host_.PrefInt(key, 0)) : Json(nullptr);
        if (kind == "float") return host_.HasPref("float", key) ? Json(host_.PrefFloat(key, 0)) : Json(nullptr);
        throw Error{"pref kind must be int or float, got \"" + kind + "\""};
    }
    if (cmd == "active" || cmd == "exists") {
        need(1);
        // A missing object is an answer for "exists" but an error for "active", so the lookup does
        // not go through Need.
        Object* o = FindObject(host_.world(), Unquote(tok[i + 1]));
        i += 2;
        if (cmd == "exists") return o != nullptr;
        // i has already moved on by two, which puts the object's name at i - 1.
        if (!o) throw Error{"no object \"" + Unquote(tok[i - 1]) + "\""};
        return o->activeInHierarchy();
    }
    if (cmd == "position") {
        need(1);
        const eng::Vec3 p = Need(tok[i + 1])->transform().position();
        i += 2;
        // Returned as an array so that ~= can compare it with [x, y, z] element by element.
        return Json::array({p.x, p.y, p.z});
    }
    if (cmd == "call") {
        ++i;
        return CallOperation(tok, i);
    }
    if (cmd == "scene") {
        ++i;
        return host_.world().sceneName();
    }
    if (cmd == "timescale") {
        ++i;
        return host_.world().time().timeScale;
    }
    if (cmd == "time") {
        ++i;
        return host_.world().time().time;
    }
    if (cmd == "ads") {
        // ads A|B shown: videos that network has shown since the run began
        need(2);
        if (tok[i + 2] != "shown") throw Error{"ads queries: ads A|B shown"};
        eng::ads::TestNetwork& n = AdNetwork(tok[i + 1]);
        i += 3;
        return n.videosShown();
    }
    if (cmd == "log") {
        need(1);
        const std::string line = Unquote(tok[i + 1]);
        i += 2;
        int n = 0;
        // Counts the captured lines that equal the text in full; a part of a line does not match.
        // The sink set up in RunText fills logLines_.
        for (auto& l : logLines_) n += l == line;
        return n;
    }
    throw Error{"unknown query \"" + cmd + "\""};
}

// Numbers are compared as doubles, so 1 equals 1.0. A float 0.1 widens to about 0.1000000015, so
// == 0.1 is false while ~= holds with the usual tolerance of 1e-4. A combination that has no
// meaning, such as < on strings, throws and so ends the script instead of counting as a failed
// check.
bool ScenarioRunner::Compare(const Json& a, const std::string& op, const Json& e, double tol) const {
    if (a.is_number() && e.is_number()) {
        const double x = a.get<double>(), y = e.get<double>();
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
        if (op == "~=") return std::abs(x - y) <= tol;
    }
    // Arrays of different length do not enter here and reach the throw at the end.
    if (op == "~=" && a.is_array() && e.is_array() && a.size() == e.size()) {
        for (size_t k = 0; k < a.size(); ++k)
            if (!Compare(a[k], op, e[k], tol)) return false;
        return true;
    }
    // Values that are not both numbers are compared as JSON, so a number and a string are simply
    // unequal.
    if (op == "==") return a == e;
    if (op == "!=") return a != e;
    if (op == "contains" && a.is_string() && e.is_string()) return a.get<std::string>().find(e.get<std::string>()) != std::string::npos;
    throw Error{"cannot compare " + Show(a) + " " + op + " " + Show(e)};
}

// Layout after the query is operator, value and an optional tolerance. In "expect get Truck
// Body.mass ~= 10 0.5" the query leaves i at 4, so the value is token 5 and the tolerance token 6;
// one more token would be an error.
void ScenarioRunner::Expect(const std::vector<std::string>& tok) {
    size_t i = 1;
    if (i >= tok.size()) throw Error{"expect needs a query"};
    const Json actual = Query(tok, i);
    if (i + 1 >= tok.size()) throw Error{"expect needs an operator and a value"};
    const std::string op = tok[i];
    const Json expected = ParseValue(tok[i + 1]);
    if (i + 3 < tok.size()) throw Error{"unexpected \"" + tok[i + 3] + "\""};
    const double tol = i + 2 < tok.size() ? Number(tok[i + 2], "the tolerance", 0, 1e300) : 1e-4;
    if (Compare(actual, op, expected, tol)) {
        ++result_.passed;
        out_ << "ok   line " << line_ << ": " << Show(actual) << " " << op << " " << Show(expected) << "\n";
    } else {
        // Counted and not thrown, so the lines after a failed check still run.
        ++result_.failed;
        out_ << "FAIL " << file_ << ":" << line_ << ": expected " << op << " " << Show(expected) << ", got " << Show(actual) << "\n";
    }
}

eng::ads::TestNetwork& ScenarioRunner::AdNetwork(const std::string& name) {
    if (name == "A") return eng::ads::TestA();
    if (name == "B") return eng::ads::TestB();
    throw Error{"ad network must be A or B, got \"" + name + "\""};
}

void ScenarioRunner::Ads(const std::vector<std::string>& tok) {
    using eng::ads::ShowOutcome;
    const std::string usage = "ads A|B ready|notready, ads A|B next complete|skip|fail|unknown, ads A|B latency S, ads video S, ads settle [S]";
    // Handled before the length check below, because "ads settle" without a limit has just two
    // tokens.
    if (tok.size() >= 2 && tok[1] == "settle") {
        if (tok.size() > 3) throw Error{usage};
        const double limit = tok.size() == 3 ? Number(tok[2], "ads settle", 0, kMaxScriptSeconds) : 30;
        // Measured on the steady clock and not in game time, because the waiting below is done in
        // real time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        // Each round waits (real time) until no report is on its way, then gives the frame
        // that hands them over; done when a round has nothing to hand over.
        for (;;) {
            const float left = static_cast<float>(std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count());
            if (left <= 0 || !eng::ads::TestA().Settle(left) || !eng::ads::TestB().Settle(left)) {
                // Running out of time counts as one failed check, and the script continues.
                ++result_.failed;
                out_ << "FAIL " << file_ << ":" << line_ << ": ad reports still on their way after " << limit << " s\n";
                return;
            }
            if (eng::FrameQueue::Main().pending() == 0) return;
            // Handing over reports can set off new ones, which is why the loop goes back to Settle
            // instead of returning.
            host_.StepFrames(1);
        }
    }
    if (tok.size() == 3 && tok[1] == "video") {
        const float seconds = static_cast<float>(Number(tok[2], "ads video", 0, 60));
        for (eng::ads::TestNetwork* n : {static_cast<eng::ads::TestNetwork*>(&eng::ads::TestA()), static_cast<eng::ads::TestNetwork*>(&eng::ads::TestB())}) {
            // Reads the settings, changes one and writes them back, so the network's other
            // settings are kept.
            eng::ads::TestNetworkSettings st = n->settings();
            st.videoSeconds = seconds;
            n->Configure(st);
        }
        return;
    }
    if (tok.size() < 3) throw Error{usage};
    eng::ads::TestNetwork& n = AdNetwork(tok[1]);
    const std::string& what = tok[2];
    if ((what == "ready" || what == "notready") && tok.size() == 3) {
        n.SetReady(what == "ready");
    } else if (what == "next" && tok.size() == 4) {
        const std::string& o = tok[3];
        // An unknown word throws while the argument is being worked out, so SetNextShow is not
        // called with a wrong outcome.
        n.SetNextShow(o == "complete" ? ShowOutcome::Complete
                      : o == "skip"   ? ShowOutcome::Skip
                      : o == "fail"   ? ShowOutcome::Fail
                      : o == "unknown" ? ShowOutcome::Unknown
                                       : throw Error{"ads next: complete, skip, fail or unknown, got \"" + o + "\""});
    } else if (what == "latency" && tok.size() == 4) {
        eng::ads::TestNetworkSettings st = n.settings();
        // Equal minimum and maximum leave no spread in the load time.
        st.loadSecondsMin = st.loadSecondsMax = static_cast<float>(Number(tok[3], "ads latency", 0, 60));
        // Start-up is held to at most the new latency: with "latency 0.5" an initSeconds of 2
        // becomes 0.5 and one of 0.1 stays.
        st.initSeconds = std::min(st.initSeconds, st.loadSecondsMin);
        n.Configure(st);
    } else {
        throw Error{usage};
    }
}

void ScenarioRunner::Wait(const std::vector<std::string>& tok) {
    // wait <seconds> <query...> <op> <value>: steps frames until it holds.
    if (tok.size() < 5) throw Error{"wait needs seconds, a query, an operator and a value"};
    const double limit = Number(tok[1], "wait", 0, kMaxScriptSeconds);
    // Rounded up so that the whole time is covered: 1 s at a step of 0.3 s gives 4 frames, with up
    // to 5 checks.
    const int maxFrames = static_cast<int>(std::ceil(limit / host_.frameStep()));
    // The first check comes before a frame is stepped, so "wait 0" tests the present state once.
    for (int f = 0; f <= maxFrames; ++f) {
        size_t i = 2;
        // Evaluated anew at each check, so a "call" used as the query runs its operation again
        // each time.
        const Json actual = Query(tok, i);
        if (i + 1 >= tok.size()) throw Error{"wait needs an operator and a value"};
        if (Compare(actual, tok[i], ParseValue(tok[i + 1]), 1e-4)) {
            ++result_.passed;
            out_ << "ok   line " << line_ << ": after " << f << " frame(s)\n";
            return;
        }
        // No frame follows the last check, so a failed wait has stepped exactly maxFrames frames.
        if (f < maxFrames) host_.StepFrames(1);
    }
    ++result_.failed;
    size_t i = 2;
    out_ << "FAIL " << file_ << ":" << line_ << ": not true within " << tok[1] << " s (now " << Show(Query(tok, i)) << ")\n";
}

// Expects at least one token, which RunText ensures by skipping empty lines. Bad arguments are
// reported by throwing, and RunText turns that into an ERROR line.
void ScenarioRunner::RunLine(const std::vector<std::string>& tok) {
    const std::string& cmd = tok[0];
    auto argc = [&](size_t n) {
        if (tok.size() != n + 1) throw Error{"\"" + cmd + "\" takes " + std::to_string(n) + " argument(s)"};
    };
    if (cmd == "load") {
        argc(1);
        std::string err;
        if (!host_.LoadScene(Unquote(tok[1]), err)) throw Error{err};
    } else if (cmd == "frames") {
        argc(1);
        // The limit is one day of game time in frames, about 5.2 million at 60 frames a second,
        // which fits the int that StepFrames gets.
        host_.StepFrames(WholeNumber(tok[1], "frames", 0, static_cast<long long>(kMaxScriptSeconds / host_.frameStep())));
    } else if (cmd == "seconds") {
        argc(1);
        // Rounds to the nearest frame, unlike "wait", which rounds up: 0.5 s at 1/60 s is 30
        // frames.
        host_.StepFrames(static_cast<int>(std::lround(Number(tok[1], "seconds", 0, kMaxScriptSeconds) / host_.frameStep())));
    } else if (cmd == "press" || cmd == "click" || cmd == "hold" || cmd == "release") {
        argc(1);
        Object* o = Need(tok[1]);
        std::string err;
        if (!host_.IsControl(o)) throw Error{"\"" + o->Path() + "\" is no control (no button or pointer events)"};
        // A finger on a disabled button does nothing, and the script goes on, as play would.
        const bool ok = cmd == "hold" ? host_.Hold(o, err) : cmd == "release" ? host_.Release(o, err) : host_.Click(o, err);
        // A refused press is written as a note and leaves the passed and failed counts alone.
        if (!ok) out_ << "note line " << line_ << ": " << cmd << " did nothing: " << err << "\n";
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
        // Through the window's event queue, as the keyboard: "key" is a press and a
        // release, a frame each.
        argc(1);
        std::string err;
        const std::string name = Unquote(tok[1]);
        for (const bool down : {true, false}) {
            // "key" runs both turns of the loop, "keydown" just the first and "keyup" just the
            // second.
            if ((cmd == "keydown" && !down) || (cmd == "keyup" && down)) continue;
            if (!host_.Key(name, down, err)) throw Error{err};
            host_.StepFrames(1);
        }
    } else if (cmd == "set") {
        argc(3);
        Object* o = Need(tok[1]);
        const size_t dot = tok[2].find('.');
        if (dot == std::string::npos) throw Error{"expected Type.field, got \"" + tok[2] + "\""};
        Component* c = NeedComponent(o, tok[2].substr(0, dot));
        const eng::FieldInfo* f = c->typeInfo()->Field(tok[2].substr(dot + 1));
        if (!f) throw Error{tok[2].substr(0, dot) + " has no field \"" + tok[2].substr(dot + 1) + "\""};
        host_.Record("set " + tok[1] + " " + tok[2] + " " + tok[3]);
        try {
            f->read(c, ParseValue(tok[3]), nullptr);
        } catch (const eng::FieldError& e) {
            // Adds the field's name to the message; other exceptions pass through to RunText.
            throw Error{tok[2] + ": " + e.what()};
        }
    } else if (cmd == "place") {
        if (tok.size() != 3 && tok.size() != 4) throw Error{"\"place\" takes an object, a position and an optional rotation"};
        Object* o = Need(tok[1]);
        // Both vectors are tokens of their own because Tokenize keeps [x, y, z] together, blanks
        // included.
        const Json p = ParseValue(tok[2]);
        const Json r = tok.size() == 4 ? ParseValue(tok[3]) : Json();
        auto vec = [&](const Json& v, const char* what) {
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                throw Error{std::string("place: the ") + what + " must be [x, y, z], got " + v.dump()};
            return eng::Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        };
        // Checked before Record, so a malformed position is refused without leaving a record.
        const eng::Vec3 at = vec(p, "position");
        host_.Record("place " + tok[1] + " " + tok[2] + (tok.size() == 4 ? " " + tok[3] : ""));
        if (tok.size() == 4)
            o->transform().SetPositionAndRotation(at, eng::math::Euler(vec(r, "rotation")));
        else
            o->transform().SetPosition(at);
    } else if (cmd == "setpref") {
        argc(3);
        const std::string key = Unquote(tok[2]);
        const Json v = ParseValue(tok[3]);
        if (!v.is_number()) throw Error{"setpref needs a number, got " + tok[3]};
        if (tok[1] == "int") {
            // WholeNumber reads the token again, so 3.5 passes the number test above but is
            // refused for an int.
            host_.SetPrefInt(key, WholeNumber(tok[3], "setpref int", INT32_MIN, INT32_MAX));
        } else if (tok[1] == "float") {
            // The bounds lie just inside the range of float, so the cast stays finite.
            host_.SetPrefFloat(key, static_cast<float>(Number(tok[3], "setpref float", -3.4e38, 3.4e38)));
        } else {
            throw Error{"pref kind must be int or float, got \"" + tok[1] + "\""};
        }
    } else if (cmd == "ads" && !(tok.size() == 3 && tok[2] == "shown")) {
        Ads(tok);
    } else if (cmd == "expect") {
        Expect(tok);
    } else if (cmd == "wait") {
        Wait(tok);
    } else if (cmd == "print") {
        std::string s;
        for (size_t k = 1; k < tok.size(); ++k) s += (k > 1 ? " " : "") + Unquote(tok[k]);
        out_ << s << "\n";
    } else if (cmd == "timescale" && tok.size() > 1) {
        argc(1);
        const float scale = static_cast<float>(Number(tok[1], "timescale", 0, 100));
        host_.Record("timescale " + tok[1]);
        host_.world().SetTimeScale(scale);
    } else if (cmd == "screenshot") {
        argc(1);
        std::string err;
        if (!host_.Screenshot(Unquote(tok[1]), err)) throw Error{err};
    } else {
        // What is left is treated as a query, which includes "call" used as a command. Tokens
        // behind the query, such as an operator without "expect", are an error.
        size_t i = 0;
        const Json v = Query(tok, i);
        if (i != tok.size()) throw Error{"unexpected \"" + tok[i] + "\""};
        std::string q;
        for (auto& t : tok) q += (q.empty() ? "" : " ") + t;
        out_ << q << " = " << Show(v) << "\n";
    }
}

ScenarioResult ScenarioRunner::RunText(const std::string& text, const std::string& name) {
    file_ = name;
    result_ = {};
    // Setting an empty sink is the way to get hold of the current one, which the new sink then
    // forwards to.
    auto previous = eng::SetLogSink({});
    // The lambda refers to the local `previous`, so it must be taken out again before this method
    // returns.
    eng::SetLogSink([this, &previous](eng::LogLevel lvl, std::string_view l) {
        logLines_.emplace_back(l);
        if (previous)
            previous(lvl, l);
        else
            (lvl == eng::LogLevel::Info ? out_ : std::cerr) << l << "\n";
    });
    std::istringstream in(text);
    std::string line;
    line_ = 0;
    while (std::getline(in, line)) {
        // Counts blank lines and comment lines too, so the number in a message fits the script as
        // seen in an editor.
        ++line_;
        std::string syntax;
        const auto tok = Tokenize(line, syntax);
        if (!syntax.empty()) {
            out_ << "ERROR " << file_ << ":" << line_ << ": " << syntax << "\n";
            result_.aborted = true;
            break;
        }
        if (tok.empty()) continue;
        try {
            RunLine(tok);
        } catch (const Error& e) {
            out_ << "ERROR " << file_ << ":" << line_ << ": " << e.message << "\n";
            result_.aborted = true;
            break;
        } catch (const std::exception& e) {
            // Number and WholeNumber throw std::runtime_error, so their messages are reported here
            // and end the run like an Error.
            out_ << "ERROR " << file_ << ":" << line_ << ": " << e.what() << "\n";
            result_.aborted = true;
            break;
        }
    }
    // The loop leaves by break and not by return, so the earlier sink is also put back after an
    // aborted script.
    eng::SetLogSink(std::move(previous));
    // An abort is printed as one more failure but not added to result_.failed: 3 passed, 1 failed
    // and an abort print "3 passed, 2 failed".
    out_ << "scenario: " << result_.passed << " passed, " << result_.failed + (result_.aborted ? 1 : 0) << " failed\n";
    return result_;
}

// Reads the whole script before the first line runs. If the file cannot be opened, the caller gets
// a fresh result marked as aborted and result_ keeps its earlier value.
ScenarioResult ScenarioRunner::RunFile(const std::string& path) {
    std::error_code ec;
    std::ifstream f;
    // On some platforms a folder can be opened as a stream and would then read as an empty script,
    // so the kind of file is tested first. The error code overload keeps a missing path from
    // throwing.
    if (std::filesystem::is_regular_file(path, ec)) f.open(path);
    if (!f.is_open()) {
        out_ << "ERROR cannot open scenario \"" << path << "\"" << (std::filesystem::is_directory(path, ec) ? " (a folder, not a file)" : "") << "\n";
        ScenarioResult r;
        r.aborted = true;
        return r;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return RunText(ss.str(), path);
}

}  // namespace app
