#pragma once
// Appends one JSON line per event to a file (analytics.jsonl in the data folder):
//   {"seq":1,"event":"StartLevel0-9","params":{"level":0}}
// seq counts the events of this run from 1. A line that cannot be written is dropped;
// a run of failures is reported once.
#include "engine/services/AnalyticsService.h"

#include <cstdint>
#include <filesystem>

namespace eng {

class FileAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // Writes to dir/analytics.jsonl; the folder is created when the first event comes.
    explicit FileAnalytics(std::filesystem::path dir);
    void CustomEvent(const std::string& name, const AnalyticsParams& params) override;
    const std::filesystem::path& path() const { return path_; }

private:
    bool Append(const std::string& line, std::string& why);

    std::filesystem::path path_;
    uint64_t seq_ = 0;
    bool failureReported_ = false;
};

}  // namespace eng
