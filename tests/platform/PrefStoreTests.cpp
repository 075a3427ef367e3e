/*
 * Exercises a key-value store kept in an SQLite file, plus the rules that choose its folder. Store
 * tests take a private temporary folder from a shared fixture, change values through a store, then
 * read them back through a fresh one, so the result comes from the file and not from memory.
 * Parameterised suites put damaged or foreign things at the save path and expect them to be
 * renamed aside while the store opens empty. Two tests fork a writer, hear from it over a pipe and
 * kill it, to check that flushes are atomic and durable. Others run the sqlite3 command-line tool
 * against the file and are skipped when it is not on PATH.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/device/LogCapture.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefStore.h"

// Passed to posix_spawn, so a spawned tool inherits the environment of the test process.
extern char** environ;

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Gives a test its own temporary folder, a save path inside it and a log capture, so tests running
// in parallel do not share files.
class PrefStoreTest : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
    // string and folder is copied from it after the call. A failed assertion here keeps the test
    // body from running.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jelly-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The "save" subfolder is deliberately not created: Open has to make it, and tests that
        // put something at path themselves must create the parent first.
        path = (fs::path(folder) / "save" / kSaveFileName).string();
    }
    void TearDown() override {
        // The error_code overloads keep a failed cleanup from throwing. Owner permissions are
        // added back first, because a folder without them could not be emptied.
        std::error_code error;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(folder, error);
    }

    // Replaces the whole file. Binary mode matters because tests compare the damaged copy byte for
    // byte.
    static void WriteFile(const std::string& file, const std::string& bytes) {
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Finds moved-aside saves by name alone, so a folder or a dangling link counts as well as a
    // file. The save's parent folder must exist, or the directory iterator throws.
    std::vector<std::string> DamagedCopies() const {
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            const std::string name = entry.path().filename().string();
            // "-journal" is 8 characters long. The size check comes first so that size() - 8
            // cannot wrap around on a short name. A name ending in ".damaged-1-journal" is left
            // out, so a copy and its journal count as one.
            const bool journal = name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0;
            if (name.rfind(std::string(kSaveFileName) + ".damaged-", 0) == 0 && !journal) {
                copies.push_back(entry.path().string());
            }
        }
        return copies;
    }

    // Being a fixture member, the capture is in place before the body opens a store and outlives
    // the stores made there.
    LogCapture log;
    std::string folder;
    std::string path;
};

TEST_F(PrefStoreTest, MissingKeysGiveTheDefaults) {
    PrefStore store;
    ASSERT_TRUE(store.OpenInMemory());
    // Each getter is tried without and with a default, so the built-in fallback and the caller's
    // one are both pinned down. The last check shows that failed reads do not mark the store as
    // changed.
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetInt("absent", 7), 7);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(PrefStoreTest, ReadingAnotherTypeGivesTheDefault) {
    PrefStore store;
    ASSERT_TRUE(store.OpenInMemory());
    store.SetInt("int", 5);
    store.SetFloat("float", 1.5f);
    store.SetString("text", "12");
    // The defaults differ from what a conversion would give: reading the integer 5 as a float must
    // return -1, not 5.
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "d"), "d");
    EXPECT_EQ(store.GetInt("text", -1), -1) << "a text that looks like a number is still a text";
    EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
    EXPECT_TRUE(store.HasKey("int") && store.HasKey("float") && store.HasKey("text"));
}

TEST_F(PrefStoreTest, EveryTypeSurvivesAFlushAndAReopen) {
    // The explicit length 3 keeps the zero byte; built from the literal alone, the string would
    // stop after "a".
    const std::string withNul("a\0b", 3);
    {
        // The inner scope destroys this store before the next one opens the path, so the checks
        // below can be met only from the file.
        PrefStore store;
        ASSERT_TRUE(store.Open(path)) << "folders are created";
        EXPECT_EQ(store.FilePath(), path);
        store.SetInt("max", INT_MAX);
        store.SetInt("min", INT_MIN);
        store.SetInt("zero", 0);
        // 0.1f has no exact binary form, and the next two lie near the ends of the float range.
        // SQLite keeps reals as 8-byte doubles, which hold any float exactly, so equality without
        // a tolerance is the right check.
        store.SetFloat("tenth", 0.1f);
        store.SetFloat("tiny", -3.5e-38f);
        store.SetFloat("big", 3.4e38f);
        store.SetString("json", R"({"coins":10,"stars":[3,2,0]})");
        store.SetString("empty", "");
        store.SetString("unicode", "Jöllÿ 🐙");
        store.SetString("nul", withNul);
        // The quote in this key would end an SQL literal if keys were pasted into the statement
        // text. It must come back as plain data.
        store.SetString("quote'; DROP TABLE prefs; --", "key with SQL in it");
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
    }
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_TRUE(store.HasKey("zero"));
    EXPECT_EQ(store.GetFloat("tenth"), 0.1f) << "floats read back bit for bit";
    EXPECT_EQ(store.GetFloat("tiny"), -3.5e-38f);
    EXPECT_EQ(store.GetFloat("big"), 3.4e38f);
    EXPECT_EQ(store.GetString("json"), R"({"coins":10,"stars":[3,2,0]})");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "d"), "");
    EXPECT_EQ(store.GetString("unicode"), "Jöllÿ 🐙");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString("quote'; DROP TABLE prefs; --"), "key with SQL in it");
    EXPECT_FALSE(store.IsDirty()) << "loading is not a change";
}

TEST_F(PrefStoreTest, ASetterReplacesAValueOfAnotherTypeAlsoInTheFile) {
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("k", 3);
        ASSERT_TRUE(store.Flush());
        // The key already has an integer row in the file, so this flush must replace that row and
        // not add a second one under the same key.
        store.SetString("k", "now text");
        EXPECT_EQ(store.GetInt("k", -1), -1);
        EXPECT_EQ(store.GetString("k"), "now text");
        ASSERT_TRUE(store.Flush());
    }
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "now text");
}

TEST_F(PrefStoreTest, DirtyOnlyForRealChanges) {
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    // The sequence relies on a flush between steps: IsDirty must be false before a setter runs, or
    // the check after it would prove nothing.
    store.SetInt("a", 1);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());

    store.SetInt("a", 1);
    EXPECT_FALSE(store.IsDirty()) << "saving an unchanged value needs no write";
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.IsDirty());
    store.SetFloat("a", 1.0f);
    EXPECT_TRUE(store.IsDirty()) << "same number, other type";
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("a");
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flush()) << "a flush with nothing to write succeeds";
}

TEST_F(PrefStoreTest, DeleteKeyReachesTheFileAtTheFlush) {
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("gone", 1);
        store.SetInt("kept", 2);
        ASSERT_TRUE(store.Flush());
        // Deletion is a pending change like a set: memory forgets the key at once, while its row
        // stays in the file until the flush.
        store.DeleteKey("gone");
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("gone", -1), -1);
        ASSERT_TRUE(store.Flush());
    }
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("kept"), 2);
}

TEST_F(PrefStoreTest, DeleteAllThenFlushEmptiesTheFileButKeepsLaterWrites) {
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        for (const char* key : {"PlayerData", "LevelKey", "SettingsKey", "OldScore"})
            store.SetString(key, "x");
        ASSERT_TRUE(store.Flush());
        // Never flushed, so DeleteAll has to drop pending sets as well as the four keys already in
        // the file.
        store.SetInt("pending", 1);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("PlayerData"));
        EXPECT_FALSE(store.HasKey("pending"));
        EXPECT_TRUE(store.IsDirty());
        // Set after DeleteAll and before the flush, so the flush must clear the old rows first and
        // write this one afterwards. The other order would lose the 9.
        store.SetInt("after", 9);
        ASSERT_TRUE(store.Flush());
    }
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    for (const char* key : {"PlayerData", "LevelKey", "SettingsKey", "OldScore", "pending"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    EXPECT_EQ(store.GetInt("after"), 9);
}

TEST_F(PrefStoreTest, UnflushedWritesStayInMemoryUntilTheDestructorFlushes) {
    // Held by pointer so that reset() can run the destructor at a chosen point, between the two
    // readers.
    auto store = std::make_unique<PrefStore>();
    ASSERT_TRUE(store->Open(path));
    store->SetInt("flushed", 1);
    ASSERT_TRUE(store->Flush());
    store->SetInt("later", 2);
    {
        // A second store on the same file sees what was written there, not what the first store
        // still holds in memory.
        PrefStore reader;
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(reader.GetInt("flushed"), 1);
        EXPECT_FALSE(reader.HasKey("later")) << "writes reach the file only at a flush";
    }
    store.reset();
    PrefStore reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.GetInt("later"), 2) << "the destructor flushes on quit";
}

TEST_F(PrefStoreTest, OpeningAnotherFileFlushesTheFirst) {
    const std::string other = (fs::path(folder) / "other.sqlite").string();
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("first", 1);
    // Open on a store that is already open must save pending changes to the old file before it
    // loads the new one. No explicit Flush is called, so the last check depends on that.
    ASSERT_TRUE(store.Open(other));
    EXPECT_FALSE(store.HasKey("first")) << "the new file's contents replace the old ones";
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("first"), 1);
}

TEST_F(PrefStoreTest, InMemoryStoreHasNoFile) {
    PrefStore store;
    ASSERT_TRUE(store.OpenInMemory());
    EXPECT_TRUE(store.FilePath().empty());
    store.SetString("a", "b");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetString("a"), "b");
}

// One way to ruin a save. makeBytes gets the bytes of a healthy file and returns what to put at
// the path; a plain function pointer is enough because the lambdas capture nothing.
struct DamageCase {
    const char* name;
    std::string (*makeBytes)(const std::string& validSave);
};

// Returns the bytes of a healthy save. The store is destroyed before the file is read, so its
// connection is closed by then.
std::string ValidSaveWithManyRows(const std::string& file) {
    {
        PrefStore store;
        store.Open(file);
        // 400 values of 100 bytes make at least 40,000 bytes, so the file reaches well past its
        // first 4096 and there is something left to damage behind the header.
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
        store.Flush();
    }
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Combines the fixture's folder and log with a parameter, so the same test body runs once for each
// kind of damage.
class DamagedSaveTest : public PrefStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSaveTest, IsMovedAsideAndTheStoreStartsEmpty) {
    // Built outside the "save" folder, under another name, so DamagedCopies does not count it.
    const std::string valid = ValidSaveWithManyRows((fs::path(folder) / "valid.sqlite").string());
    const std::string damaged = GetParam().makeBytes(valid);
    WriteFile(path, damaged);
    // SQLite treats a file of this name as the rollback journal of the database beside it. Left in
    // place, it would belong to the new save by name while describing the old one.
    WriteFile(path + "-journal", "leftover journal");

    PrefStore store;
    ASSERT_TRUE(store.Open(path)) << "a damaged save is not fatal";
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, path)) << "the error names the file";

    const auto copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damaged) << "the damaged file is kept byte for byte";
    EXPECT_FALSE(fs::exists(path + "-journal")) << "a stale journal must not be replayed into the new save";

    // Recovery has to leave a usable file: the new value must survive a reopen, and that reopen
    // must not move a second file aside.
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Flush());
    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_EQ(DamagedCopies().size(), 1u) << "the new file is healthy";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSaveTest,
    ::testing::Values(DamageCase{"PlainText",
                                 [](const std::string&) {
                                     return std::string("{\"coins\": 12, not a database}");
                                 }},
                      DamageCase{"HeaderThenNoise",
                                 [](const std::string&) {
                                     // The literal is 15 characters plus its terminating zero, 16
                                     // bytes in all, which is the magic string that opens an
                                     // SQLite file. With 4080 bytes of filler the file is 4096
                                     // long, so it passes for a database at first sight only.
                                     return std::string("SQLite format 3", 16) + std::string(4080, '\x5a');
                                 }},
                      DamageCase{"OverwrittenPages",
                                 [](const std::string& valid) {
                                     std::string bytes = valid;
                                     // The first 4096 bytes stay intact, so the header still looks
                                     // right and the damage lies deeper. Every seventh byte after
                                     // that changes: at 4096 the product 126976 has a low byte of
                                     // 0, at 4103 the product 127193 has a low byte of 217.
                                     for (size_t i = 4096; i < bytes.size(); i += 7)
                                         bytes[i] = static_cast<char>(i * 31);
                                     return bytes;
                                 }},
                      DamageCase{"TruncatedToHalf",
                                 [](const std::string& valid) { return valid.substr(0, valid.size() / 2); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The rounds follow each other quickly, so a copy named only by the second could collide with the
// first and replace it. Each round destroys its store before the next one overwrites the new save
// with garbage.
TEST_F(PrefStoreTest, TwoDamagedSavesInOneSecondGetDistinctNames) {
    for (int round = 0; round < 2; ++round) {
        WriteFile(path, "garbage " + std::to_string(round));
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
    }
    EXPECT_EQ(DamagedCopies().size(), 2u);
}

// Unlike DamageCase, make creates the obstacle at the path itself, since a folder or a link cannot
// be described as file bytes.
struct UnopenableCase {
    const char* name;
    void (*make)(const std::string& path);
};

class UnopenableSaveTest : public PrefStoreTest, public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(UnopenableSaveTest, IsMovedAsideAndAFreshStoreIsMade) {
    GetParam().make(path);
    {
        // A fresh store must also be able to save: the 7 is checked through a reopen after this
        // scope has closed the file.
        PrefStore store;
        EXPECT_TRUE(store.Open(path));
        EXPECT_TRUE(log.Contains(LogLevel::Error, path));
        EXPECT_EQ(DamagedCopies().size(), 1u) << "kept for inspection, never deleted";
        store.SetInt("coins", 7);
        EXPECT_TRUE(store.Flush());
    }
    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("coins"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnopenableSaveTest,
    ::testing::Values(
        UnopenableCase{"AFolder", [](const std::string& path) { fs::create_directories(path); }},
        UnopenableCase{"ADanglingLink",
                       [](const std::string& path) {
                           fs::create_directories(fs::path(path).parent_path());
                           // The link's target does not exist, so a check that follows links would
                           // report nothing at the path although the name is taken.
                           fs::create_symlink(path + ".nowhere", path);
                       }},
        UnopenableCase{"AForeignTableWithoutAPrimaryKey",
                       [](const std::string& path) {
                           fs::create_directories(fs::path(path).parent_path());
                           sqlite3* db = nullptr;
                           sqlite3_open(path.c_str(), &db);
                           // This is a sound SQLite file with the expected column names, so only
                           // the missing primary key gives it away. Without a unique key, "insert
                           // or replace" would add a second 'coins' row instead of replacing the
                           // first.
                           sqlite3_exec(db, "create table prefs(key text, value); insert into prefs values('coins', 1)",
                                        nullptr, nullptr, nullptr);
                           sqlite3_close(db);
                       }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A lock is temporary, so the store must not treat it as damage. It keeps working from memory and
// merges with the file once the lock is gone.
TEST_F(PrefStoreTest, ALockedSaveIsRetriedAtTheNextFlushKeepingBothSidesKeys) {
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("before", 1);
        store.SetInt("changed", 1);
        ASSERT_TRUE(store.Flush());
    }
    sqlite3* other = nullptr;  // another process holding the file for a while
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from reading as well as writing, so Open
    // cannot load the existing keys.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    PrefStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(DamagedCopies().empty()) << "a locked save is no damaged save";
    // Set while the file's contents are still unknown. The file holds changed = 1, and the later
    // merge must let this 2 win, while "before" comes from the file and "added" from memory.
    store.SetInt("changed", 2);
    store.SetInt("added", 3);
    EXPECT_FALSE(store.Flush()) << "still locked";
    EXPECT_TRUE(store.IsDirty());

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.Flush()) << "the next flush tries the file again";
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.GetInt("before"), 1) << "the file's keys are read under the changes";

    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_EQ(reopened.GetInt("changed"), 2);
    EXPECT_EQ(reopened.GetInt("added"), 3);
}

TEST_F(PrefStoreTest, TextIsStoredAsValidUtf8) {
    // The literal is split because a hex escape takes as many hex digits as follow, and the "a" of
    // "ance" is one. The byte C3 announces a second byte that "a" is not, and FF never occurs in
    // UTF-8, so both are invalid.
    const std::string bad = std::string("Fr\xC3") + "ance\xFF";
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetString("CountryName", bad);
        // Each bad byte becomes U+FFFD, encoded as EF BF BD. The replacement happens in SetString,
        // before any flush, so memory and file agree.
        EXPECT_EQ(store.GetString("CountryName"),
                  "Fr\xEF\xBF\xBD"
                  "ance\xEF\xBF\xBD");
        ASSERT_TRUE(store.Flush());
    }
    sqlite3* db = nullptr;  // bytes written by something else
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "insert or replace into prefs values('Nick', ?1)", -1, &statement, nullptr);
    // Bound as a parameter to get raw bytes past the store's own setter. SQLITE_STATIC is fine
    // since the literal outlives the statement. C0 and AF are replaced one by one, so loading
    // gives two replacement characters after the "A".
    sqlite3_bind_text(statement, 1, "A\xC0\xAF", 3, SQLITE_STATIC);  // an overlong '/'
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetString("Nick"), "A\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nick"));
}

TEST_F(PrefStoreTest, AFailedFlushKeepsTheChangesAndTheFileForTheNextTry) {
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("saved", 1);
    ASSERT_TRUE(store.Flush());

    // A folder where the journal must go makes the transaction fail, even for root.
    fs::create_directory(path + "-journal");
    // One existing key and one new key, so the reader below can tell that neither half of the
    // failed flush reached the file.
    store.SetInt("saved", 2);
    store.SetString("pending", "p");
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    EXPECT_EQ(store.GetInt("saved"), 2) << "the changes stay in memory";

    fs::remove(path + "-journal");
    {
        // Opened while the first store still holds its changes, to look at the file alone.
        PrefStore reader;
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(reader.GetInt("saved"), 1) << "the file still holds the last good flush";
        EXPECT_FALSE(reader.HasKey("pending"));
    }
    ASSERT_TRUE(store.Flush()) << "the next try succeeds";
    EXPECT_FALSE(store.IsDirty());
    PrefStore reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.GetInt("saved"), 2);
    EXPECT_EQ(reader.GetString("pending"), "p");
}

// The child reports on a pipe and waits to be killed with its store still open; it never returns into
// the test framework. A body that gives up returns, which closes the pipe so the parent does not wait.
pid_t ForkWriter(int reportFd, void (*body)(int reportFd)) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The child runs the body on its own copy of the parent's memory. A body that returns has
        // already destroyed its stores.
        body(reportFd);
        close(reportFd);
        // _exit skips exit handlers and stdio flushing, which the child inherited from the test
        // process and must not run a second time.
        _exit(1);
    }
    return pid;
}

// pause returns after a handled signal, hence the loop. Not returning matters: leaving the caller
// would run the store's destructor, which flushes.
[[noreturn]] void WaitToBeKilled() {
    for (;;) pause();
}

// SIGKILL cannot be caught, so no destructor gets to flush. Waiting for the child makes sure that
// it has ended, and its file locks with it, before the parent opens the save.
void KillAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// ForkWriter takes a plain function pointer, so its lambda cannot capture the path. It must be set
// before the fork.
std::string gChildPath;  // fork copies it into the child

TEST_F(PrefStoreTest, AKilledProcessLeavesExactlyTheFlushedState) {
    gChildPath = path;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = ForkWriter(fds[1], [](int reportFd) {
        LogCapture quiet;
        PrefStore store;
        bool ok = store.Open(gChildPath);
        store.SetInt("level", 4);
        store.SetString("PlayerData", "{\"coins\":10}");
        ok = ok && store.Flush();
        // These three changes follow the flush and stay in memory, so the parent must still find
        // level 4 and the PlayerData text.
        store.SetInt("level", 5);
        store.SetInt("unflushed", 1);
        store.DeleteKey("PlayerData");
        const char report = ok ? '1' : '0';
        (void)!write(reportFd, &report, 1);
        WaitToBeKilled();
    });
    ASSERT_GT(pid, 0);
    // The parent's copy of the write end has to go, or the read below would wait forever when the
    // child gives up without reporting.
    close(fds[1]);
    char report = 0;
    ASSERT_EQ(read(fds[0], &report, 1), 1);
    close(fds[0]);
    // Comes before the check on the report, so a child that reported '0' is not left waiting in
    // pause.
    KillAndReap(pid);
    ASSERT_EQ(report, '1') << "the child could not flush";

    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("level"), 4);
    EXPECT_EQ(store.GetString("PlayerData"), "{\"coins\":10}");
    EXPECT_FALSE(store.HasKey("unflushed"));
    EXPECT_TRUE(DamagedCopies().empty());
}

// Each flush gives 50 keys the same generation number, so a flush that was applied in part would
// show up as two different numbers in the file.
TEST_F(PrefStoreTest, AKillDuringFlushesNeverLeavesAHalfWrittenFlush) {
    gChildPath = path;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = ForkWriter(fds[1], [](int reportFd) {
        LogCapture quiet;
        PrefStore store;
        if (!store.Open(gChildPath)) return;
        for (int generation = 1;; ++generation) {
            for (int k = 0; k < 50; ++k) store.SetInt("k" + std::to_string(k), generation);
            // Returning closes the pipe, which ends the parent's read loop early and fails its
            // check for 25 reports.
            if (!store.Flush()) return;
            (void)!write(reportFd, &generation, sizeof generation);
        }
    });
    ASSERT_GT(pid, 0);
    close(fds[1]);
    int lastReported = 0;
    auto firstReport = std::chrono::steady_clock::now();
    while (lastReported < 25 && read(fds[0], &lastReported, sizeof lastReported) == sizeof lastReported) {
        // Timing starts at report 1 to leave out the opening of the file. Reports 1 to 25 span 24
        // flushes, hence the division: 240 ms would mean 10 ms a flush and a wait of 5 ms.
        if (lastReported == 1) firstReport = std::chrono::steady_clock::now();
    }
    // Reports come right after a flush; waiting half a flush lands the kill inside the next one.
    const auto flushTime = (std::chrono::steady_clock::now() - firstReport) / 24;
    std::this_thread::sleep_for(flushTime / 2);
    KillAndReap(pid);
    close(fds[0]);
    ASSERT_GE(lastReported, 25) << "the child stopped flushing";

    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    const int generation = store.GetInt("k0", -1);
    // The child keeps going until the kill, so the file may be ahead of the last report read:
    // after report 25 it may hold 26. It may not be behind.
    EXPECT_GE(generation, lastReported) << "a reported flush is durable";
    for (int k = 1; k < 50; ++k) EXPECT_EQ(store.GetInt("k" + std::to_string(k), -1), generation) << k;
    EXPECT_TRUE(DamagedCopies().empty());
}

// Searches the PATH folders in order and returns the first executable match, or an empty string,
// which the callers take as a reason to skip.
std::string FindOnPath(const std::string& program) {
    const char* pathList = std::getenv("PATH");
    std::string paths = pathList != nullptr ? pathList : "";
    size_t start = 0;
    // The comparison includes the end so that an empty entry after a trailing colon is tried too.
    // An empty entry stands for the current folder: "/a::/b" gives "/a", "." and "/b".
    while (start <= paths.size()) {
        const size_t end = paths.find(':', start);
        const std::string dir =
            paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// Runs a program with the given arguments (no shell) and returns what it printed.
std::string RunAndCapture(const std::string& program, const std::vector<std::string>& args, int& exitCode) {
    int fds[2];
    // This early return leaves exitCode as the caller set it, which is why callers start it at -1.
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Makes the child's standard output the pipe. Its read end is closed there because only the
    // parent reads.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    // argv holds pointers into program and args, so both must stay unchanged until the spawn. The
    // casts only meet the parameter type, and the null pointer added last ends the list.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read loop ends when no write end is open. With the parent's closed, that happens once
    // the child exits.
    close(fds[1]);
    std::string output;
    char buffer[256];
    // Reads to the end before waiting for the child: one that fills the pipe would block, and
    // waiting first would then hang both.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // -1 stands for a program that did not start or did not exit normally. The tests on spawned
    // come first, since pid is not meaningful after a failed spawn.
    exitCode =
        spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST_F(PrefStoreTest, TheSaveOpensWithTheSqliteTool) {
    const std::string sqlite = FindOnPath("sqlite3");
    if (sqlite.empty()) GTEST_SKIP() << "sqlite3 is not on PATH";
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("OldScore", 42);
        store.SetFloat("volume", 0.5f);
        store.SetString("SettingsKey", "{\"soundIsOn\":true}");
        ASSERT_TRUE(store.Flush());
    }
    int exitCode = -1;
    const std::string tables =
        RunAndCapture(sqlite, {path, "select name from sqlite_master where type='table'"}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(tables, "prefs\n");
    const std::string rows =
        RunAndCapture(sqlite, {path, "select key, typeof(value), value from prefs order by key"}, exitCode);
    EXPECT_EQ(exitCode, 0);
    // The tool separates columns with "|". typeof shows that values are stored in native SQLite
    // types and not as text, and binary key order puts the capital letters before "volume".
    EXPECT_EQ(rows, "OldScore|integer|42\nSettingsKey|text|{\"soundIsOn\":true}\nvolume|real|0.5\n");
    EXPECT_EQ(RunAndCapture(sqlite, {path, "select value from prefs where key='OldScore'"}, exitCode),
              "42\n");
}

TEST_F(PrefStoreTest, RowsOfForeignTypesAreSkippedAndDeleteAllRemovesThem) {
    const std::string sqlite = FindOnPath("sqlite3");
    if (sqlite.empty()) GTEST_SKIP() << "sqlite3 is not on PATH";
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("good", 1);
        ASSERT_TRUE(store.Flush());
    }
    int exitCode = -1;
    // Three rows the store has no type for: a blob, a NULL, and 9999999999, which is above the
    // largest 32-bit int, 2147483647.
    RunAndCapture(sqlite,
                  {path, "insert into prefs values('blob', x'00ff'), ('huge', 9999999999), ('null', NULL)"},
                  exitCode);
    ASSERT_EQ(exitCode, 0);
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path)) << "a hand-edited save with odd rows still opens";
        EXPECT_EQ(store.GetInt("good"), 1);
        EXPECT_FALSE(store.HasKey("blob"));
        EXPECT_FALSE(store.HasKey("huge")) << "out of the 32-bit range";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "huge"));
        EXPECT_TRUE(DamagedCopies().empty());
        // The skipped rows are not among the keys the store holds, so deleting its known keys one
        // by one would leave them behind. The count of 0 needs the whole table cleared.
        store.DeleteAll();
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(RunAndCapture(sqlite, {path, "select count(*) from prefs"}, exitCode), "0\n");
}

TEST_F(PrefStoreTest, AForeignDatabaseIsMovedAside) {
    const std::string sqlite = FindOnPath("sqlite3");
    if (sqlite.empty()) GTEST_SKIP() << "sqlite3 is not on PATH";
    fs::create_directories(fs::path(path).parent_path());
    int exitCode = -1;
    // The table has the store's name but lacks the key and value columns, so the name alone must
    // not be enough to accept a file.
    RunAndCapture(sqlite, {path, "create table prefs(name text)"}, exitCode);
    ASSERT_EQ(exitCode, 0);
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(DamagedCopies().size(), 1u);
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
}

// One set of inputs and the folder expected from them. env stands in for the process environment,
// so the cases neither depend on the machine's variables nor change them.
struct FolderCase {
    const char* name;
    std::string flag;
    std::vector<std::pair<std::string, std::string>> env;
    std::string expected;
};

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, FirstMatchWins) {
    const FolderCase& c = GetParam();
    const auto lookup = [&c](const char* name) -> const char* {
        // Bound by reference because the returned pointer must stay valid after the lambda ends.
        // It points into the test parameter, which outlives the call. An unlisted name gives null,
        // as getenv does.
        for (const auto& [key, value] : c.env) {
            if (key == name) return value.c_str();
        }
        return nullptr;
    };
    EXPECT_EQ(ResolveDataFolder(c.flag, lookup), c.expected);
}

// The cases fix the order: flag, JELLYARMS_DATA_DIR, XDG_DATA_HOME, HOME. The first two are used
// as given, the third gains "/jellyarms" and the last "/.local/share/jellyarms". An empty value or
// a relative XDG path falls through to the next rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, DataFolderTest,
    ::testing::Values(
        FolderCase{
            "FlagBeatsEverything", "/flag", {{"JELLYARMS_DATA_DIR", "/env"}, {"HOME", "/home/p"}}, "/flag"},
        FolderCase{
            "EnvironmentVariable", "", {{"JELLYARMS_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}}, "/env"},
        FolderCase{"XdgDataHome", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/jellyarms"},
        FolderCase{"RelativeXdgIsIgnored",
                   "",
                   {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}},
                   "/home/p/.local/share/jellyarms"},
        FolderCase{"EmptyValuesCountAsUnset",
                   "",
                   {{"JELLYARMS_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
                   "/home/p/.local/share/jellyarms"},
        FolderCase{"Home", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/jellyarms"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SaveFilePath, JoinsTheFolderAndTheFileName) {
    // With or without a trailing slash on the folder, the result has exactly one separator before
    // the file name.
    EXPECT_EQ(SaveFilePath("/data/jellyarms"), "/data/jellyarms/prefs.sqlite");
    EXPECT_EQ(SaveFilePath("/data/jellyarms/"), "/data/jellyarms/prefs.sqlite");
}

}  // namespace
}  // namespace Engine
