/*
 * Checks that a whole content folder can be validated without touching the live world, and that
 * the folder itself is chosen by a fixed precedence. Both tests use real files: the first writes
 * good and broken scenes and templates under root_, while the second loads a scene from the folder
 * found when nothing overrides it. The second also changes the process environment, so a guard
 * object puts that back.
 */
#include "ContentFixture.h"

#include <cstdlib>
#include <optional>

using namespace eng;

namespace contenttest {
namespace {

TEST_F(ContentTest, ValidateAllReportsEachBadFileOnce) {
    Write("scenes/Good.json", R"({ "objects": [ { "template": "Good" } ] })");
    Write("scenes/UsesBad.json", R"({ "objects": [ { "template": "bad/Bad" } ] })");
    Write("templates/Good.json", R"({ "object": { "name": "Good", "components": [ { "type": "Probe" } ] } })");
    Write("templates/bad/Bad.json", R"({ "object": { "name": "Bad", "components": [ { "type": "Probe", "fields": { "mode": "Fly" } } ] } })");
    Write("templates/notes.txt", "not content");

    const auto errors = ContentLoader(root_).ValidateAll();
    // UsesBad fails only through Bad, so Bad's message stands for both.
    EXPECT_EQ(errors, std::vector<std::string>{"content/templates/bad/Bad.json: object \"Bad\", component Probe, field 'mode': "
                                               "unknown name \"Fly\" (one of: Idle, Drive)"});
    EXPECT_TRUE(Events().empty());  // validation runs no component code
    EXPECT_EQ(World::Current(), &world_);

    // With the template gone, the fault moves to the scene that names it. That scene object has no
    // name of its own, so the message labels it by its index, [0].
    std::filesystem::remove(root_ / "templates/bad/Bad.json");
    EXPECT_EQ(ContentLoader(root_).ValidateAll(), std::vector<std::string>{"content/scenes/UsesBad.json: object \"[0]\": no template \"bad/Bad\" (looked for " + (root_ / "templates/bad/Bad.json").string() + ")"});
    EXPECT_EQ(ContentLoader(root_ / "missing").ValidateAll(), std::vector<std::string>{"no content folder at " + (root_ / "missing").string()});
}

// Saves and restores the environment override around a test.
class ContentRootEnv {
public:
    // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
    // returns. An empty optional means the variable was unset, which is not the same as set to an
    // empty string.
    ContentRootEnv() {
        if (const char* v = std::getenv("TRUCK_CONTENT_DIR")) saved_ = v;
    }
    ~ContentRootEnv() {
        if (saved_)
            setenv("TRUCK_CONTENT_DIR", saved_->c_str(), 1);
        else
            unsetenv("TRUCK_CONTENT_DIR");
    }

private:
    std::optional<std::string> saved_;
};

TEST(ContentRoot, CommandLineBeatsEnvironmentBeatsSourceTree) {
    ContentRootEnv env;
    // Cleared first, or a value inherited from the shell would hide the fallback being tested
    // here.
    unsetenv("TRUCK_CONTENT_DIR");
    const std::filesystem::path shipped = ContentRoot();
    EXPECT_TRUE(std::filesystem::is_regular_file(shipped / "scenes" / "Empty.json")) << shipped;
    setenv("TRUCK_CONTENT_DIR", "/elsewhere", 1);
    EXPECT_EQ(ContentRoot(), "/elsewhere");
    EXPECT_EQ(ContentRoot("/from/args"), "/from/args");

    // The start scene ships with the game.
    World world;
    ContentLoader(shipped).Install(world);
    std::string error;
    EXPECT_TRUE(world.LoadSceneNow("Empty", &error)) << error;
    EXPECT_TRUE(world.roots().empty());
}

}  // namespace
}  // namespace contenttest
