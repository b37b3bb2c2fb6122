/*
 * Exercises a key-value store kept in an SQLite file: typed values, overwriting, deleting, damaged
 * or foreign files, locks and file permissions. The round-trip tests write through store and read
 * back twice, first from the same object and then through Reopen, which shows what reached the
 * disk. Where the file cannot be opened or written, the write reports failure, a process-wide
 * counter rises and the value is still readable from that object. Files that cannot be used are
 * moved aside under a new name and a fresh store is begun, so tests that plant such files close
 * the store first.
 */
#include "engine/storage/KeyValueStore.h"
#include "StorageTestSupport.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

using namespace Engine;

// Its keys are "literal" + std::to_string(...) throughout, on which GCC 12 warns falsely
// (-Wrestrict) wherever it inlines them in an optimised build.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

// Each test begins with a new store already open at dbPath, so a test that needs another file
// there must close it and remove the file first.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.Open(dbPath)); }

    // Reopens the same file through a new store, as the next run of the game would.
    KeyValueStore& Reopen() {
        // Both objects are closed first, so the values read next come from the file, and a test
        // may call this more than once.
        store.Close();
        reopened.Close();
        EXPECT_TRUE(reopened.Open(dbPath));
        return reopened;
    }

    // Declared first so that it is destroyed last: dbPath is built from it, and both stores are
    // gone before the folder is deleted.
    StorageTest::TempFolder folder;
    const std::filesystem::path dbPath = folder / "prefs.db";
    KeyValueStore store;
    KeyValueStore reopened;
};

TEST_F(KeyValueStoreTest, StringsRoundTripAcrossReopen) {
    // The explicit length of 10 (3 + 1 + 6) keeps the zero byte and what follows; built from the
    // literal alone, the string would end after "nul".
    const std::string values[] = {"", "plain", "Grüße, 你好世界", std::string("nul\0inside", 10),
                                  std::string(100000, 'x')};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        ASSERT_TRUE(store.SetString("s" + std::to_string(i), values[i]));
    }
    auto check = [&values](const KeyValueStore& s) {
        for (std::size_t i = 0; i < std::size(values); ++i) {
            EXPECT_TRUE(s.GetString("s" + std::to_string(i), "default") == values[i]) << i;
        }
    };
    check(store);
    check(Reopen());
}

TEST_F(KeyValueStoreTest, IntsRoundTripAcrossReopen) {
    const int32_t values[] = {0, 1, -1, 1000000, INT32_MIN, INT32_MAX};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        ASSERT_TRUE(store.SetInt("i" + std::to_string(i), values[i]));
    }
    auto check = [&values](const KeyValueStore& s) {
        for (std::size_t i = 0; i < std::size(values); ++i) {
            // 77 is not among the values, so a key that was lost cannot pass for a stored one.
            EXPECT_EQ(s.GetInt("i" + std::to_string(i), 77), values[i]) << i;
        }
    };
    check(store);
    check(Reopen());
}

TEST_F(KeyValueStoreTest, FloatsRoundTripBitForBitAcrossReopen) {
    // 1e-40f lies below the smallest normal float, about 1.18e-38, so it comes back only if
    // subnormal values are not flushed to zero.
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f / 3.0f,
                            -123.456f,
                            1e-40f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        ASSERT_TRUE(store.SetFloat("f" + std::to_string(i), values[i]));
    }
    ASSERT_TRUE(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    auto check = [&values](const KeyValueStore& s) {
        for (std::size_t i = 0; i < std::size(values); ++i) {
            const float back = s.GetFloat("f" + std::to_string(i), 77.0f);
            EXPECT_EQ(back, values[i]) << i;
            // Negative and positive zero compare equal, so the sign has to be checked separately.
            EXPECT_EQ(std::signbit(back), std::signbit(values[i])) << i;
        }
        EXPECT_TRUE(std::isnan(s.GetFloat("nan", 77.0f)));
    };
    check(store);
    check(Reopen());
}

TEST_F(KeyValueStoreTest, MissingKeysAndOtherKindsGiveTheDefault) {
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", -5), -5);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);

    ASSERT_TRUE(store.SetInt("count", 3));
    ASSERT_TRUE(store.SetString("name", "12"));
    ASSERT_TRUE(store.SetFloat("volume", 0.5f));
    // A key read as another kind counts as absent: the text "12" is not parsed and the int 3 is
    // not widened to a float.
    EXPECT_EQ(store.GetString("count", "none"), "none");
    EXPECT_EQ(store.GetFloat("count", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    EXPECT_EQ(store.GetString("volume", "none"), "none");
}

TEST_F(KeyValueStoreTest, OverwriteReplacesValueAndKind) {
    ASSERT_TRUE(store.SetInt("key", 1));
    ASSERT_TRUE(store.SetInt("key", 2));
    EXPECT_EQ(store.GetInt("key"), 2);
    ASSERT_TRUE(store.SetString("key", "now text"));
    EXPECT_EQ(store.GetString("key"), "now text");
    EXPECT_EQ(store.GetInt("key", -1), -1);
    EXPECT_EQ(Reopen().GetString("key"), "now text");
}

TEST_F(KeyValueStoreTest, KeysWithQuotesAndSqlAreJustKeys) {
    const std::string keys[] = {"it's", "say \"hi\"", "'; DROP TABLE kv; --", "%", "_", "a\\b", ""};
    ASSERT_TRUE(store.SetString("bystander", "still here"));
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        ASSERT_TRUE(store.SetInt(keys[i], static_cast<int32_t>(i) + 10)) << keys[i];
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int32_t>(i) + 10) << keys[i];
    }
    // % and _ are wildcards in an SQL LIKE pattern; deleting "%" must take off that one key and
    // not all of them.
    ASSERT_TRUE(store.DeleteKey("%"));
    EXPECT_FALSE(store.HasKey("%"));
    EXPECT_TRUE(store.HasKey("_"));
    EXPECT_EQ(Reopen().GetString("bystander"), "still here");
}

TEST_F(KeyValueStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    ASSERT_TRUE(store.SetString("a", "1"));
    ASSERT_TRUE(store.SetInt("b", 2));
    ASSERT_TRUE(store.SetFloat("c", 3.0f));
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("A"));

    ASSERT_TRUE(store.DeleteKey("a"));
    ASSERT_TRUE(store.DeleteKey("never there"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));

    ASSERT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_FALSE(Reopen().HasKey("c"));
}

TEST_F(KeyValueStoreTest, DatabaseIsInWriteAheadMode) {
    // Write-ahead mode is recorded in the database file, so a plain connection opened after the
    // store is closed still reports it.
    store.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is finalized, so the comparison
    // comes first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, StoreThatCannotOpenGivesDefaultsAndRefusesWrites) {
    store.Close();
    KeyValueStore broken;
    ScopedLogCapture log;
    EXPECT_FALSE(broken.Open(folder / "no-such-folder" / "prefs.db"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot open key-value store"));
    EXPECT_FALSE(broken.IsOpen());
    // The counter is static and other tests may add to it, so only the difference is checked.
    const int failedBefore = KeyValueStore::FailedWriteCount();
    EXPECT_FALSE(broken.SetInt("a", 1));
    EXPECT_EQ(KeyValueStore::FailedWriteCount(), failedBefore + 1);
    // A read that fails is not an absent key: nothing is known of "b", and "a" is what this run kept.
    EXPECT_EQ(broken.ReadInt("b"), std::nullopt);
    EXPECT_EQ(broken.ReadString("b"), std::nullopt);
    EXPECT_EQ(broken.GetInt("b", 9), 9);
    EXPECT_EQ(broken.ReadInt("a"), std::optional<int32_t>(1));
    EXPECT_EQ(broken.GetInt("a", 9), 1);
    EXPECT_FALSE(broken.HasKey("a"));
}

// Writes a file that is not a database, or a real one with a page overwritten.
class DamagedStoreTest : public KeyValueStoreTest {
protected:
    void Overwrite(std::streamoff offset, const std::string& bytes) {
        // Opening for both reading and writing keeps the rest of the file; an output stream alone
        // would truncate it.
        std::fstream file(dbPath, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(offset);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Opens the damaged file and checks that it was moved aside whole and a working store begun.
    void ExpectSetAsideAndFresh() {
        // Taken before Open, since afterwards dbPath names the new store.
        const auto damagedBytes = ReadFile(dbPath);
        ASSERT_TRUE(damagedBytes.has_value());
        const auto aside = std::filesystem::path(dbPath.string() + ".corrupt-1");
        {
            ScopedLogCapture log;
            ASSERT_TRUE(store.Open(dbPath));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged")) << "no error logged";
            EXPECT_TRUE(log.Contains(LogLevel::Error, aside.string()));
        }
        EXPECT_EQ(ReadFile(aside), damagedBytes);
        // key0 is in some of the damaged or foreign files, so finding it would mean that the old
        // data is still in use.
        EXPECT_FALSE(store.HasKey("key0"));
        ASSERT_TRUE(store.SetString("after", "fresh"));
        EXPECT_EQ(Reopen().GetString("after"), "fresh");
        // Reopen has opened the fresh store again by now; a second set-aside copy would mean that
        // it was taken for damaged too.
        EXPECT_FALSE(std::filesystem::exists(dbPath.string() + ".corrupt-2"));
    }
};

TEST_F(DamagedStoreTest, FileThatIsNotADatabaseIsSetAside) {
    store.Close();
    std::filesystem::remove(dbPath);
    std::string garbage;
    for (int i = 0; i < 300; ++i)
        garbage += "this is not a database ";
    ASSERT_TRUE(WriteFileAtomic(dbPath, garbage));
    ExpectSetAsideAndFresh();
}

TEST_F(DamagedStoreTest, DatabaseWithABrokenPageIsSetAside) {
    // 400 values of 200 bytes come to 80000 bytes, well past the three pages of 4096 (12288 bytes)
    // asserted below, so the page to be overwritten exists.
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(store.SetString("key" + std::to_string(i), std::string(200, 'v')));
    }
    store.Close();
    ASSERT_GT(std::filesystem::file_size(dbPath), 3u * 4096u);
    // Page 2 onwards holds the table's b-tree; scribble over it but leave the header intact.
    Overwrite(4096, std::string(4096, '\x5A'));
    ExpectSetAsideAndFresh();
}

// Databases that open but were made by some other program.
struct ForeignSchema {
    const char* name;
    const char* sql;
};

// The third entry has key, kind and value, the columns LockHolder fills too; the additional table
// alone is enough for it to be refused.
const ForeignSchema kForeignSchemas[] = {
    {"OtherTablesOnly", "CREATE TABLE settings(name TEXT, value TEXT); INSERT INTO settings VALUES('a', 'b');"},
    {"SameTableOtherColumns", "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT); INSERT INTO kv VALUES('key0', 'x');"},
    {"OurTableBesideAnother",
     "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value); CREATE TABLE extra(n INTEGER);"},
};

class ForeignSchemaTest : public DamagedStoreTest, public ::testing::WithParamInterface<ForeignSchema> {};

TEST_P(ForeignSchemaTest, IsSetAsideLikeADamagedStore) {
    store.Close();
    std::filesystem::remove(dbPath);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ExpectSetAsideAndFresh();
}

INSTANTIATE_TEST_SUITE_P(Schemas, ForeignSchemaTest, ::testing::ValuesIn(kForeignSchemas),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Another process's connection in the middle of a write until Release: it holds the write lock.
class LockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, and the open
    // transaction keeps it. The kv table must exist already, so a store has to have been opened at
    // this path; holds tells whether both steps worked.
    explicit LockHolder(const std::filesystem::path& path) {
        sqlite3_open(path.c_str(), &db_);
        holds = sqlite3_exec(db_, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES('held', 2, 1)", nullptr, nullptr,
                             nullptr) == SQLITE_OK;
    }
    ~LockHolder() { Release(); }
    void Release() {
        // Makes a second call harmless: the destructor runs Release again after the test has
        // called it.
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    bool holds = false;

private:
    sqlite3* db_ = nullptr;
};

using LockedStoreTest = KeyValueStoreTest;

TEST_F(LockedStoreTest, AWriteWaitsForALockHeldForAMoment) {
    ASSERT_TRUE(store.SetInt("2027-01-03", 1));
    LockHolder other(dbPath);
    ASSERT_TRUE(other.holds);
    // The lock is freed from another thread because SetInt blocks this one. The write has to
    // outwait the 300 ms, and the final 2 instead of 1 shows that it landed.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.Release();
    });
    EXPECT_TRUE(store.SetInt("2027-01-03", 2));
    release.join();
    EXPECT_EQ(Reopen().GetInt("2027-01-03"), 2);
}

// "database is locked" is a save that failed: counted, and the run goes on with the value.
TEST_F(LockedStoreTest, AWriteThatStaysLockedIsCountedAsFailedAndItsValueKept) {
    store.Close();
    ASSERT_TRUE(store.Open(dbPath, 50));
    ASSERT_TRUE(store.SetInt("2027-01-03", 1));
    // Nothing releases this lock before the test ends, so waiting cannot make the write succeed.
    LockHolder other(dbPath);
    ASSERT_TRUE(other.holds);
    ScopedLogCapture log;
    const int failedBefore = KeyValueStore::FailedWriteCount();
    EXPECT_FALSE(store.SetInt("2027-01-03", 2));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "database is locked"));
    EXPECT_EQ(KeyValueStore::FailedWriteCount(), failedBefore + 1);
    // The file still holds 1; the value of the failed write takes precedence over it in this
    // object.
    EXPECT_EQ(store.GetInt("2027-01-03"), 2);
}

// Things that stand where the database or its journal files belong: none is ever opened
// through, and what a link points at is left as it was.
struct StoreImpostor {
    const char* name;
    const char* suffix;
    bool isLink;
};

const StoreImpostor kStoreImpostors[] = {
    {"DatabaseLinkedOutside", "", true},
    {"DatabaseIsAFolder", "", false},
    {"WalLinkedOutside", "-wal", true},
    {"ShmLinkedOutside", "-shm", true},
};

class StoreImpostorTest : public KeyValueStoreTest, public ::testing::WithParamInterface<StoreImpostor> {};

TEST_P(StoreImpostorTest, IsSetAsideWithALogLineAndNeverFollowed) {
    store.Close();
    // SetUp has made a real database here, and the impostor needs its place free.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath.string() + suffix);
    const std::filesystem::path outside = folder / "outside.bin";
    { std::ofstream(outside, std::ios::binary) << "the player's own file"; }
    const std::filesystem::path at = dbPath.string() + GetParam().suffix;
    if (GetParam().isLink) std::filesystem::create_symlink(outside, at);
    else std::filesystem::create_directory(at);

    ScopedLogCapture log;
    ASSERT_TRUE(store.Open(dbPath));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "it is not followed"));
    ASSERT_TRUE(store.SetString("UserId", "account-7"));
    EXPECT_EQ(Reopen().GetString("UserId"), "account-7");
    EXPECT_EQ(ReadFile(outside), std::optional<std::string>("the player's own file"));
    std::error_code error;
    // symlink_status looks at the name itself; status would follow a link and report its target as
    // a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dbPath, error)));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(at.string() + ".aside-1", error)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreImpostorTest, ::testing::ValuesIn(kStoreImpostors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateStoreTest, TheDatabaseIsForTheUserAloneWhateverTheUmask) {
    StorageTest::TempFolder folder;
    // With a mask of 0 no permission bits are stripped, so a file gets exactly the mode asked for
    // and a too generous one shows.
    const mode_t before = ::umask(0);
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(folder / "prefs.sqlite"));
        ASSERT_TRUE(store.SetString("UserId", "account-7"));
        // Checked while the store is open, because SQLite removes the -wal and -shm files when the
        // last connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat status {};
            ASSERT_EQ(::stat((folder / ("prefs.sqlite" + std::string(suffix))).c_str(), &status), 0) << suffix;
            EXPECT_EQ(status.st_mode & 0777, 0600u) << suffix;
        }
    }
    ::umask(before);
}

} // namespace
