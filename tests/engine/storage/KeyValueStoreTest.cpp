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

using namespace Engine;

// Its keys are "literal" + std::to_string(...) throughout, on which GCC 12 warns falsely
// (-Wrestrict) wherever it inlines them in an optimised build.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.Open(dbPath)); }

    // Reopens the same file through a new store, as the next run of the game would.
    KeyValueStore& Reopen() {
        store.Close();
        reopened.Close();
        EXPECT_TRUE(reopened.Open(dbPath));
        return reopened;
    }

    StorageTest::TempFolder folder;
    const std::filesystem::path dbPath = folder / "prefs.db";
    KeyValueStore store;
    KeyValueStore reopened;
};

TEST_F(KeyValueStoreTest, StringsRoundTripAcrossReopen) {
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
            EXPECT_EQ(s.GetInt("i" + std::to_string(i), 77), values[i]) << i;
        }
    };
    check(store);
    check(Reopen());
}

TEST_F(KeyValueStoreTest, FloatsRoundTripBitForBitAcrossReopen) {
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
    store.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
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
    EXPECT_FALSE(broken.SetInt("a", 1));
    EXPECT_EQ(broken.GetInt("a", 9), 9);
    EXPECT_FALSE(broken.HasKey("a"));
}

// Writes a file that is not a database, or a real one with a page overwritten.
class DamagedStoreTest : public KeyValueStoreTest {
protected:
    void Overwrite(std::streamoff offset, const std::string& bytes) {
        std::fstream file(dbPath, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(offset);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Opens the damaged file and checks that it was moved aside whole and a working store begun.
    void ExpectSetAsideAndFresh() {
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
        EXPECT_FALSE(store.HasKey("key0"));
        ASSERT_TRUE(store.SetString("after", "fresh"));
        EXPECT_EQ(Reopen().GetString("after"), "fresh");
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

