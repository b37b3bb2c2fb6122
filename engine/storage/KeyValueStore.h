#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Strings, 32-bit ints and floats under string keys, in one SQLite table (in the browser, one
// JSON file replaced atomically at each write). Every write is its own
// durable transaction (WAL, synchronous=FULL). Each key holds one kind of value: reading it as
// another kind gives the default, as does reading a missing key.
//
// A failed read is not an absent key: a lock held by another process is waited on (the busy
// timeout), and a read that still fails (or a store that is not open) gives the value last read
// or written under that key in this run, else the default; the Read* forms say nullopt then. A
// failed write is counted (FailedWriteCount) and its value kept for the rest of the run.
//
// The database is private (0600) and opened only as a regular file, never through a symbolic
// link; a link, folder or other file in its place (or in place of its -wal, -shm or -journal
// file) is renamed aside with a log line, as is a damaged database, and a fresh one started.
// Nothing is ever deleted. Safe from any thread.
class KeyValueStore {
public:
    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens or creates the database at path, closing any open one first. False (with an error
    // logged) when no usable database could be had there.
    bool Open(const std::filesystem::path& path, int busyTimeoutMilliseconds = kBusyTimeoutMilliseconds);

    // How long an access waits for another process's lock before it fails.
    static constexpr int kBusyTimeoutMilliseconds = 2000;
    // How many writes of this process, on every store, did not reach the disk.
    static int FailedWriteCount();
    void Close();
    bool IsOpen() const;

    // Each write returns false (with an error logged) when it did not reach the disk.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

    // The same, but nullopt when the store could not be read and nothing is known of the key
    // from this run; an absent key reads as the default.
    std::optional<std::string> ReadString(std::string_view key) const;
    std::optional<int32_t> ReadInt(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    enum class Kind : int { String = 1, Int = 2, Float = 3 };

    // Opens the connection and prepares the statements; an SQLite result code.
    int OpenConnection(const std::filesystem::path& path);
    void CloseConnection();
    // Binds key and kind to the upsert, lets bindValue bind the value, and runs it.
    template <typename BindValue> bool Upsert(std::string_view key, Kind kind, BindValue bindValue);
    // Steps the select for key; true when it is on a row of the given kind (any kind without one).
    // The caller resets select_ when done with the row.
    bool FindRow(std::string_view key, std::optional<Kind> kind) const;
    // Steps the select for key: Row, Absent, or Failed (logged).
    enum class Found { Row, Absent, Failed };
    Found Look(std::string_view key) const;
    // What this run last read or wrote under key, as text (ints and floats too).
    void Remember(std::string_view key, Kind kind, std::string value) const;
    std::optional<std::pair<Kind, std::string>> Known(std::string_view key) const;
    // key's value as text when it is of kind (read now, or known from this run when the read
    // fails); Absent for no such key or one of another kind. Under mutex_.
    Found ReadAs(std::string_view key, Kind kind, std::string& value) const;
    // Runs a statement that returns no rows and resets it.
    bool RunWrite(sqlite3_stmt* statement, std::string_view what);

    // The browser's backend (no SQLite there): the table in memory, written whole as one file.
    struct Entry {
        Kind kind;
        std::string value;
    };
    using Table = std::map<std::string, Entry>;
    bool Put(std::string_view key, Kind kind, std::string value);
    bool WriteTable(const Table& table, std::string_view what);
    const Entry* Find(std::string_view key, std::optional<Kind> kind) const;
    std::shared_ptr<Table> table_;

    mutable std::mutex mutex_;
    mutable std::map<std::string, std::pair<Kind, std::string>, std::less<>> known_;
    // Keys whose last write failed: this run reads the value it meant to keep, not the older one on disk.
    std::set<std::string, std::less<>> unwritten_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace Engine
