/*
 * Feeds argument lists to the command-line parser and checks that bad values give no options but a
 * reason, while good ones arrive in the right fields.
 */
#include "app/GameApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a program name in front as argv[0]. The pointers are taken only after the insert, which may
// move the strings, and args has to stay alive until parsing is over.
std::optional<app::Options> Parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "truckgame");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, BadValuesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--frames", "-5"}, "--frames wants 0 or more frames"},
        {{"--frames", "ten"}, "not a number: ten"},
        {{"--lang", "xx"}, "--lang: unknown language \"xx\""},
        {{"--frame-step", "0.5"}, "--frame-step must be more than 0 and at most 0.1 s"},
        {{"--frame-step", "0"}, "--frame-step must be more than 0"},
        {{"--autoplay", "0"}, "--autoplay wants at least 1 mission"},
        {{"--size", "12x"}, "--size wants WIDTHxHEIGHT"},
        {{"--script"}, "--script needs a value"},
        {{"--bogus"}, "unknown option --bogus"},
    };
    // The message is searched for as a substring, so a case may list just the start of a longer
    // one.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << c.args[0] << ": " << error;
    }
}

TEST(Options, GoodValuesAreTaken) {
    std::string error;
    // Zero frames and a step of 0.1 are the very ends of their allowed ranges.
    const auto o = Parse({"--headless", "--frames", "0", "--lang", "zh-Hant", "--frame-step", "0.1", "--seed", "7"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frames, 0);
    EXPECT_EQ(o->lang, "zh-Hant");
    EXPECT_FLOAT_EQ(o->frameStep, 0.1f);
    EXPECT_EQ(o->seed, 7u);
}

}  // namespace
