/*
 * Helpers for the service tests that undo their effect when they go out of scope. TempDir makes a
 * unique folder and deletes it with its content, LogCapture redirects the log for its lifetime,
 * and ReadAll and WriteAll move whole files as raw bytes.
 */
#pragma once
// A fresh folder per test and the error lines logged while a check runs.
#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "truck-services-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern must be a writable buffer and
        // afterwards holds the real name.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code remove_all does not throw for a file it cannot delete; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The sink holds a pointer to this object, hence no copies. Nested captures must end in reverse
// order, because each puts back the sink it found.
class LogCapture {
public:
    LogCapture() {
        previous_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view line) {
            (level == eng::LogLevel::Error ? errors : others).emplace_back(line);
        });
    }
    ~LogCapture() { eng::SetLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors, others;

private:
    eng::LogSink previous_;
};

// Gives an empty string if the file cannot be opened.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& p, const std::string& data) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << data;
}

}  // namespace test
