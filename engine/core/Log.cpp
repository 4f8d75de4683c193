/*
 * Sends each log line to the installed sink, or else to the standard streams.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
LogSink& Sink() {
    static LogSink s;
    return s;
}
}  // namespace

LogSink SetLogSink(LogSink sink) {
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void Log(LogLevel level, std::string_view line) {
    if (auto& s = Sink()) {
        s(level, line);
        return;
    }
    FILE* f = level == LogLevel::Info ? stdout : stderr;
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    // Warnings and errors are flushed at once, so a later crash cannot lose them.
    if (level != LogLevel::Info) std::fflush(f);
}

}  // namespace eng
