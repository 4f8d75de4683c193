#pragma once
// Plain-text log lines. Info goes to stdout, warnings and errors to stderr, unless a
// sink is set (tests capture lines that way).
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Returns the previous sink; an empty sink restores the default.
LogSink SetLogSink(LogSink sink);
void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) { Log(LogLevel::Info, line); }
inline void LogWarning(std::string_view line) { Log(LogLevel::Warning, line); }
inline void LogError(std::string_view line) { Log(LogLevel::Error, line); }

}  // namespace eng
