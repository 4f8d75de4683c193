/*
 * Checks that PrefsStore gives back what was put in, and that the folder survives damage, a full
 * disk, a second user and a killed writer. Most tests write through one store, let it go and read
 * through a new one, because a store that is still alive keeps the folder for itself. PrefsDamage
 * starts from a folder with a main file and an older backup, so the numbers read back tell which
 * of the two was loaded. LogCapture counts the reports, since one incident must give one line.
 */
#include "engine/services/PrefsStore.h"

#include "engine/services/Crc32.h"

#include "tests/engine/services/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using eng::PrefsStore;
using test::LogCapture;
using test::TempDir;

// Comparing bits lets NaN equal itself and tells -0.0f from 0.0f, both of which == gets wrong for
// this purpose.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(PrefsStore, IntsFloatsAndTextsUnderOneKeyAreIndependent) {
    PrefsStore s;
    EXPECT_EQ(s.GetInt("k", 42), 42);
    EXPECT_EQ(s.GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(s.GetText("k", "none"), "none");
    s.SetInt("k", 7);
    EXPECT_FALSE(s.HasFloat("k"));
    EXPECT_FALSE(s.HasText("k"));
    EXPECT_EQ(s.GetFloat("k", 1.5f), 1.5f);
    s.SetFloat("k", 2.25f);
    s.SetText("k", "Gas=W");
    EXPECT_EQ(s.GetInt("k", 0), 7);
    EXPECT_EQ(s.GetFloat("k", 0), 2.25f);
    EXPECT_EQ(s.GetText("k"), "Gas=W");

    s.DeleteAll();
    EXPECT_FALSE(s.HasInt("k"));
    EXPECT_FALSE(s.HasFloat("k"));
    EXPECT_FALSE(s.HasText("k"));
    EXPECT_EQ(s.GetInt("k", -3), -3);
}

TEST(PrefsStore, EveryKeyAndValueSurvivesAReopen) {
    TempDir dir;
    // The length 7 takes in the literal's closing zero, so that key has one NUL inside and one at
    // its end. With a plain literal it would stop at "nul".
    const std::vector<std::string> keys = {"",           "plain",          "with \"quotes\" and \\",
                                           "line\nbreak", {"nul\0in", 7}, "Ключ гравця",
                                           "键",          "tab\tand {}:,"};
    const std::vector<int32_t> ints = {INT32_MIN, INT32_MAX, 0, -1, 5000, 1, 2, 3};
    // JSON numbers cannot express NaN or the infinities, and a careless text form would lose the
    // sign of -0.0f or the last bits of 0.1f.
    const std::vector<float> floats = {std::numeric_limits<float>::quiet_NaN(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       -0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       0.1f,
                                       5000.0f};
    LogCapture log;
    {
        PrefsStore s(dir.path());
        for (size_t i = 0; i < keys.size(); ++i) {
            s.SetInt(keys[i], ints[i]);
            s.SetFloat(keys[i], floats[i]);
            // The texts are the keys in reverse order, so the awkward strings are tried as values
            // too: key 0, the empty one, gets the last string of the list.
            s.SetText(keys[i], keys[keys.size() - 1 - i]);
        }
        EXPECT_TRUE(s.Save());
        EXPECT_FALSE(s.dirty());
    }
    // The first store ended with its block, so this one reads the file with the folder to itself.
    PrefsStore s(dir.path());
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key #" + std::to_string(i));
        EXPECT_EQ(s.GetInt(keys[i], 99), ints[i]);
        EXPECT_EQ(Bits(s.GetFloat(keys[i], 99)), Bits(floats[i]));
        EXPECT_EQ(s.GetText(keys[i]), keys[keys.size() - 1 - i]);
    }
    EXPECT_TRUE(log.errors.empty());
}

TEST(PrefsStore, ValuesWrittenBeforeACleanExitAreKept) {
    TempDir dir;
    {
        PrefsStore s(dir.path());
        s.SetInt("CLevel", 4);
        s.SetFloat("playerMoney", 1234.5f);
    }  // no Save(): the store's end is the exit
    PrefsStore s(dir.path());
    EXPECT_EQ(s.GetInt("CLevel", 0), 4);
    EXPECT_EQ(s.GetFloat("playerMoney", 0), 1234.5f);
}

TEST(PrefsStore, DeleteAllReachesTheDisk) {
    TempDir dir;
    {
        PrefsStore s(dir.path());
        s.SetInt("a", 1);
        s.SetFloat("b", 2);
        ASSERT_TRUE(s.Save());
        s.DeleteAll();
        // Deleting is a change like any other: until the next save the old values are still on the
        // disk.
        EXPECT_TRUE(s.dirty());
        ASSERT_TRUE(s.Save());
    }
    PrefsStore s(dir.path());
    EXPECT_FALSE(s.HasInt("a"));
    EXPECT_FALSE(s.HasFloat("b"));
}

TEST(PrefsStore, RewritingTheSameValueLeavesNothingToSave) {
    PrefsStore s;
    s.SetInt("a", 1);
    s.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    // Saving succeeds and clears the dirty mark even for a store that was given no folder.
    ASSERT_TRUE(s.Save());
    s.SetInt("a", 1);
    // NaN is unequal to itself under ==, so only a bitwise comparison can see that nothing
    // changed.
    s.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    s.DeleteAll();
    s.DeleteAll();  // already empty after the first
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.Save());
    // The store is already empty and saved, so deleting again must not mark it dirty.
    s.DeleteAll();
    EXPECT_FALSE(s.dirty());
    s.SetFloat("z", 0.0f);
    ASSERT_TRUE(s.Save());
    s.SetFloat("z", -0.0f);  // a different value bit for bit
    EXPECT_TRUE(s.dirty());
}

TEST(PrefsStore, AKeyOrTextThatIsNotUtf8IsRefused) {
    LogCapture log;
    PrefsStore s;
    s.SetInt("bad\xFFkey", 1);
    s.SetFloat("\xC0\x80", 1);  // an overlong NUL
    s.SetText("fine", "bad\xFFtext");
    EXPECT_FALSE(s.HasInt("bad\xFFkey"));
    EXPECT_FALSE(s.HasFloat("\xC0\x80"));
    EXPECT_FALSE(s.HasText("fine"));
    // A refused write leaves no trace: no value under the key and nothing to save.
    EXPECT_FALSE(s.dirty());
    ASSERT_EQ(log.errors.size(), 3u);
    // The report shows the bad byte as the four characters \xFF, so the log line itself stays
    // readable.
    EXPECT_NE(log.errors[0].find("bad\\xFFkey"), std::string::npos) << log.errors[0];
}

// A folder holding two saves: prefs.dat with "gen" 2 and its last good copy with "gen" 1.
class PrefsDamage : public ::testing::Test {
protected:
    // The second save keeps the file of the first as the backup. The backup then holds gen 1,
    // score 111 and money 10.5, and the main file gen 2, score 222 and money 21.
    void SetUp() override {
        for (int gen = 1; gen <= 2; ++gen) {
            PrefsStore s(dir.path());
            s.SetInt("gen", gen);
            s.SetInt("score", 111 * gen);
            s.SetFloat("money", 10.5f * gen);
            ASSERT_TRUE(s.Save());
        }
    }
    std::filesystem::path Main() const { return dir / std::string(PrefsStore::kFileName); }
    std::filesystem::path Backup() const { return dir / std::string(PrefsStore::kBackupName); }
    std::filesystem::path Corrupt(int n) const { return dir / (std::string(PrefsStore::kCorruptPrefix) + std::to_string(n)); }

    TempDir dir;
};

TEST_F(PrefsDamage, ADamagedFileIsReportedOnceSetAsideAndTheLastGoodCopyUsed) {
    const std::string good = test::ReadAll(Main());
    // The first line is the header; the body begins right after its newline.
    const size_t bodyStart = good.find('\n') + 1;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::string random(good.size(), '\0');
    for (char& c : random) c = static_cast<char>(rng());
    std::string digitChanged = good;  // still valid JSON: only the checksum can tell
    digitChanged.replace(digitChanged.find("222"), 3, "223");
    // A space before the body leaves the JSON valid but makes it one byte longer than the header
    // says.
    std::string headerSizeWrong = good;
    headerSizeWrong.insert(bodyStart, " ");

    // The cut in the body falls halfway between its start and the end of the file: with a header
    // of 30 bytes in a file of 90, 45 + 15 keeps 60 bytes. The cases for the magic and the version
    // replace exactly as many bytes as they cut off, so the rest of the file stays in place.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated in the header", good.substr(0, 9)},
        {"truncated in the body", good.substr(0, good.size() / 2 + bodyStart / 2)},
        {"header only", good.substr(0, bodyStart)},
        {"zeroed", std::string(good.size(), '\0')},
        {"random bytes", random},
        {"bad checksum", digitChanged},
        {"extra bytes", headerSizeWrong},
        {"other magic", "XRUCKPREFS" + good.substr(10)},
        {"future version", "TRUCKPREFS 9" + good.substr(12)},
        {"over the size limit", good + std::string(PrefsStore::kMaxFileBytes, ' ')},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees number 1, so that the bad file of each case is set aside under the same name.
        std::filesystem::remove(Corrupt(1));
        test::WriteAll(Main(), c.bytes);
        {
            LogCapture log;
            PrefsStore s(dir.path());
            EXPECT_EQ(s.GetInt("gen", 0), 1);
            EXPECT_EQ(s.GetInt("score", 0), 111);
            EXPECT_EQ(s.GetFloat("money", 0), 10.5f);
            ASSERT_EQ(log.errors.size(), 1u);
            EXPECT_NE(log.errors[0].find("damaged"), std::string::npos) << log.errors[0];
            EXPECT_NE(log.errors[0].find("prefs.corrupt-1"), std::string::npos) << log.errors[0];
        }
        // The bad file is moved, not copied, and keeps its bytes under the new name.
        EXPECT_FALSE(std::filesystem::exists(Main()));
        EXPECT_EQ(test::ReadAll(Corrupt(1)), c.bytes);
        {
            // With the main file gone, the store loads the backup without a report. The save below
            // writes a new main file but leaves the backup at gen 1, which the next case relies
            // on.
            LogCapture log;  // the next start finds nothing new to report
            PrefsStore s(dir.path());
            EXPECT_EQ(s.GetInt("gen", 0), 1);
            s.SetInt("gen", 2);
            s.SetInt("score", 222);
            s.SetFloat("money", 21);
            EXPECT_TRUE(s.Save());
            EXPECT_TRUE(log.errors.empty());
        }
    }
}

// A pipe in the save's place would never end (nor, opened blocking, even begin).
TEST_F(PrefsDamage, AFileThatIsNoRegularFileIsDamageNotAHang) {
    std::filesystem::remove(Main());
    // The mode makes the pipe readable, so it is the file type and not a missing permission that
    // gets reported.
    ASSERT_EQ(mkfifo(Main().c_str(), 0644), 0);
    LogCapture log;
    PrefsStore s(dir.path());
    EXPECT_EQ(s.GetInt("gen", 0), 1);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("not a regular file"), std::string::npos) << log.errors[0];
}

TEST_F(PrefsDamage, ASecondStoreOnTheFolderReadsButNeverWrites) {
    PrefsStore first(dir.path());
    LogCapture log;
    {
        PrefsStore second(dir.path());
        EXPECT_FALSE(second.saving());
        EXPECT_EQ(second.GetInt("gen", 0), 2);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("another game is using"), std::string::npos) << log.errors[0];
        second.SetInt("gen", 99);
        // Returns true although nothing is written, so a caller does not take the read-only state
        // for a failed save.
        EXPECT_TRUE(second.Save());
        EXPECT_EQ(second.GetInt("gen", 0), 99);  // kept in memory for this run
    }
    EXPECT_TRUE(first.saving());
    first.SetInt("score", 5);
    EXPECT_TRUE(first.Save());
    EXPECT_EQ(log.errors.size(), 1u);
    // The file must hold the first store's score together with the old gen 2; a 99 would mean that
    // the second store had written.
    const std::string text = test::ReadAll(Main());
    EXPECT_NE(text.find("\"gen\":2"), std::string::npos) << text;
    EXPECT_NE(text.find("\"score\":5"), std::string::npos) << text;
}

TEST_F(PrefsDamage, BothCopiesDamagedStartEmptyAndKeepEveryBadFile) {
    // Number 1 is taken, so the two bad files must go to 2 and 3 without overwriting it.
    test::WriteAll(Corrupt(1), "an earlier one");
    test::WriteAll(Main(), std::string(100, '\0'));
    // The size 3 matches the body {}x, yet the body is not valid JSON.
    test::WriteAll(Backup(), "TRUCKPREFS 1 00000000 3\n{}x");
    LogCapture log;
    PrefsStore s(dir.path());
    EXPECT_FALSE(s.HasInt("gen"));
    EXPECT_FALSE(s.HasFloat("money"));
    // Both copies are bad, but the start is reported in a single line.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("empty"), std::string::npos) << log.errors[0];
    EXPECT_EQ(test::ReadAll(Corrupt(1)), "an earlier one");
    EXPECT_EQ(test::ReadAll(Corrupt(2)), std::string(100, '\0'));
    EXPECT_EQ(test::ReadAll(Corrupt(3)), "TRUCKPREFS 1 00000000 3\n{}x");
}

// With only the backup left its values are loaded, but unlike after damage nothing is logged.
TEST_F(PrefsDamage, AMissingFileWithItsLastGoodCopyIsAnInterruptedSaveNotDamage) {
    std::filesystem::remove(Main());
    LogCapture log;
    PrefsStore s(dir.path());
    EXPECT_EQ(s.GetInt("gen", 0), 1);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PrefsDamage, ContentOfTheWrongShapeIsDamageEvenWithAGoodChecksum) {
    // Well-formed files whose body the store cannot take.
    for (const std::string body : {R"({"int":{"a":1.5},"float":{}})", R"({"int":{"a":4294967296},"float":{}})",
                                   R"({"int":{},"float":{"a":"x"}})", R"({"int":{}})", R"([1,2])",
                                   R"({"int":{},"float":{},"text":{"a":1}})", R"({"int":{},"float":{},"text":[]})"}) {
        SCOPED_TRACE(body);
        char header[64];
        // The header is the magic, the version, the checksum as eight hex digits and the body size
        // in bytes. For [1,2] the size is 5. Both are computed from the body, so only its content
        // can be at fault.
        std::snprintf(header, sizeof header, "TRUCKPREFS 1 %08x %zu\n", eng::Crc32(body), body.size());
        test::WriteAll(Main(), header + body);
        LogCapture log;
        PrefsStore s(dir.path());
        EXPECT_EQ(s.GetInt("gen", 0), 1);
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

// A full disk: the temporary file is a link to /dev/full, where every write fails with
// ENOSPC.
TEST_F(PrefsDamage, AFullDiskKeepsTheOldSaveAndRetriesOnTheNextSave) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const auto temp = dir / std::string(PrefsStore::kTempName);
    const std::string before = test::ReadAll(Main());
    LogCapture log;
    PrefsStore s(dir.path());
    s.SetInt("gen", 3);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The link is made again for each attempt, because a failed save removes the temporary
        // file.
        std::filesystem::create_symlink("/dev/full", temp);
        EXPECT_FALSE(s.Save());
        EXPECT_TRUE(s.dirty());
        // The failed write touched only the temporary file, so the old save is unchanged byte for
        // byte.
        EXPECT_EQ(test::ReadAll(Main()), before);
        std::error_code ec;
        // The error code overload accepts that the link is already gone.
        std::filesystem::remove(temp, ec);
    }
    ASSERT_EQ(log.errors.size(), 1u) << "a run of failures is reported once";
    EXPECT_NE(log.errors[0].find("No space left"), std::string::npos) << log.errors[0];
    // This store opens beside the live one, which logs a line of its own; the count above
    // therefore has to be checked first.
    EXPECT_EQ(PrefsStore(dir.path()).GetInt("gen", 0), 2);

    // The values were kept in memory and stayed dirty, so with the link gone a plain retry writes
    // gen 3.
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(PrefsStore(dir.path()).GetInt("gen", 0), 3);
}

TEST(PrefsStore, AFolderThatCannotBeMadeFailsTheSaveWithoutHarm) {
    TempDir dir;
    test::WriteAll(dir / "blocker", "a file, not a folder");
    LogCapture log;
    PrefsStore s(dir / "blocker" / "prefs");
    // Opening a store on an unusable path is no error yet; the first failed save reports it.
    EXPECT_TRUE(log.errors.empty());
    s.SetInt("a", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.GetInt("a", 0), 1);
    EXPECT_EQ(log.errors.size(), 1u);
    std::filesystem::remove(dir / "blocker");
    // The folder is made when saving, so the same store recovers once the blocking file is gone.
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(PrefsStore(dir / "blocker" / "prefs").GetInt("a", 0), 1);
}

// A writer that saves without pause is killed at random moments; after each kill the
// store must load whole: every key of one generation, no damage reported, never older
// than what the last round found.
TEST(PrefsStoreCrash, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewContent) {
    TempDir dir;
    constexpr int kKeys = 300;
    // The test stops after 60 rounds or 4 seconds, whichever comes first, so a slow machine does
    // fewer rounds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    std::mt19937 rng(11);
    int32_t lastGen = 0;
    int rounds = 0;
    for (; rounds < 60 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        // The writer says when its first save of the round is down, so every round kills it
        // somewhere inside a later save however slow a loaded machine makes it.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child stays in this loop until it is killed and so does not run into the checks
        // below, which belong to the parent.
        if (pid == 0) {
            close(ready[0]);
            PrefsStore s(dir.path());
            // Counting goes on from the generation on the disk, so generations grow from round to
            // round.
            for (int32_t gen = s.GetInt("gen", 0) + 1;; ++gen) {
                // All keys, half and gen get the same generation before each save. A load that
                // mixed two saves would therefore show as keys that differ.
                for (int k = 0; k < kKeys; ++k) s.SetInt("key " + std::to_string(k), gen);
                s.SetFloat("half", gen * 0.5f);
                s.SetInt("gen", gen);
                s.Save();
                // The byte is sent once per round; setting the descriptor to -1 afterwards keeps
                // later saves from writing to a closed pipe.
                if (ready[1] >= 0) {
                    (void)!write(ready[1], "s", 1);
                    close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        // The parent must close its own writing end. Otherwise, if the child died early, read
        // would wait forever instead of returning 0.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer never finished a save";
        close(ready[0]);
        // A random wait of 0 to 20 ms moves the kill to a different point of the save cycle.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // The writer has to be gone before the store below is opened; a folder still in use would
        // log an error and fail the round.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

        LogCapture log;
        PrefsStore s(dir.path());
        const int32_t gen = s.GetInt("gen", 0);
        SCOPED_TRACE("round " + std::to_string(rounds) + ", generation " + std::to_string(gen));
        ASSERT_TRUE(log.errors.empty()) << log.errors[0];
        // Equal is allowed, as the kill may come before a newer save is complete; a smaller value
        // would mean that a finished save was lost.
        ASSERT_GE(gen, lastGen);
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(s.GetInt("key " + std::to_string(k), 0), gen) << "key " << k;
        ASSERT_EQ(s.GetFloat("half", 0), gen * 0.5f);
        // The store and the capture end with this pass, which leaves the folder free for the next
        // writer.
        lastGen = gen;
    }
    // Each round starts one above the stored generation and finishes at least one save, so after
    // 10 rounds the generation is at least 10.
    EXPECT_GE(lastGen, rounds) << "every round finishes at least one save";
}

}  // namespace
