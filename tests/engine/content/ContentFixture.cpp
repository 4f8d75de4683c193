/*
 * Registers the test components with their fields and gives each test an empty content folder on
 * disk, which its world loads from. Between SetUp and TearDown the log sink is replaced by one
 * that collects error lines, and the old sink is put back before the folder goes.
 */
#include "ContentFixture.h"

#include <fstream>

#include <unistd.h>

// Has to stand before RegisterTestTypes, as a specialization must be declared before its first
// use.
template <>
struct eng::EnumNames<contenttest::Mode> {
    static constexpr std::pair<const char*, contenttest::Mode> values[] = {{"Idle", contenttest::Mode::Idle},
                                                                            {"Drive", contenttest::Mode::Drive}};
};

namespace contenttest {

// One list for the whole process, so SetUp empties it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void RegisterTestTypes() {
    eng::RegisterComponent<Beacon>("Beacon", [](eng::TypeBuilder<Beacon>& f) {
        f.Field("id", &Beacon::id);
        f.Field("link", &Beacon::link);
    });
    eng::RegisterComponent<Probe>("Probe", [](eng::TypeBuilder<Probe>& f) {
        f.Field("count", &Probe::count);
        f.Field("speed", &Probe::speed);
        f.Field("on", &Probe::on);
        f.Field("label", &Probe::label);
        f.Field("mode", &Probe::mode);
        f.Field("offset", &Probe::offset);
        f.Field("tint", &Probe::tint);
        f.Field("target", &Probe::target);
        f.Field("beacon", &Probe::beacon);
        f.Field("stops", &Probe::stops);
        f.Field("numbers", &Probe::numbers);
        f.Field("templates", &Probe::templates);
    });
}

void ContentTest::SetUp() {
    RegisterTestTypes();
    Events().clear();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep parallel runs apart. The last folder is called content because
    // the expected messages start with that name.
    root_ = std::filesystem::temp_directory_path() /
            ("truck-content-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name()) / "content";
    std::filesystem::remove_all(root_.parent_path());
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "templates");
    eng::ContentLoader(root_).Install(world_);
    previousSink_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view line) {
        if (level == eng::LogLevel::Error) errors_.emplace_back(line);
    });
}

void ContentTest::TearDown() {
    // The test's sink captures this, so it must not outlive the fixture.
    eng::SetLogSink(std::move(previousSink_));
    std::filesystem::remove_all(root_.parent_path());
}

void ContentTest::Write(const std::string& relativePath, const std::string& text) const {
    const auto file = root_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // load reads it.
    std::ofstream(file) << text;
}

}  // namespace contenttest
