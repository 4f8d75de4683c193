#include "engine/services/FileAnalytics.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace eng {
namespace {
bool Refuse(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
}
}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path dir) : path_(std::move(dir) / kFileName) {}

void FileAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    nlohmann::json p = nlohmann::json::object();
    for (auto& [k, v] : params) std::visit([&p, &key = k](const auto& x) { p[key] = x; }, v);
    nlohmann::json line = {{"seq", ++seq_}, {"event", name}, {"params", std::move(p)}};
    std::string why;
    // Text that is not UTF-8 is replaced rather than refused: the event still counts.
    if (Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", why)) {
        failureReported_ = false;
        return;
    }
    if (!failureReported_) LogError("analytics: could not write " + path_.string() + " (" + why + "); events are dropped");
    failureReported_ = true;
}

// Opened per event: events are rare, and a folder that comes back is used again.
bool FileAnalytics::Append(const std::string& line, std::string& why) {
    if (path_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) return Refuse(why, ec.message());
    }
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Refuse(why, std::strerror(errno));
    // One write per line, so that lines of a killed run never interleave.
    const ssize_t n = ::write(fd, line.data(), line.size());
    const int writeErrno = errno;
    ::close(fd);
    if (n == static_cast<ssize_t>(line.size())) return true;
    why = n < 0 ? std::strerror(writeErrno) : "short write";
    return false;
}

}  // namespace eng
