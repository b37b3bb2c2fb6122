/*
 * Stores strings, integers and floats by key in one SQLite table, each row marked with its kind.
 * Open clears the path of anything that is not a regular file, checks the database, replaces a
 * damaged one once, and prepares the four statements that the other methods share under mutex_.
 * Strings and integers are also kept in known_, and unwritten_ lists keys whose last write failed,
 * so ReadAs can answer from memory when the database cannot. A null statement means the store is
 * closed.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"

#include <atomic>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>
#include <system_error>

namespace Engine {

namespace {

// The value column has no declared type, so SQLite keeps integers, reals and text as they were
// bound.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)";
// One statement serves new and existing keys. The kind is replaced with the value, so a key may
// change from string to integer.
constexpr const char* kUpsert = "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kSelect = "SELECT kind, value FROM kv WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM kv";

// Resets a statement and its bindings when the scope ends, so it is ready for the next use.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        // The statement is null while the store is closed.
        if (statement_ == nullptr) return;
        sqlite3_reset(statement_);
        // sqlite3_reset leaves the bindings in place, so they are cleared separately.
        sqlite3_clear_bindings(statement_);
    }
    // A copy would reset the same statement a second time, perhaps while it is in use again.
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    // Not owned: CloseConnection finalizes it.
    sqlite3_stmt* statement_;
};

// SQLITE_FORMAT stands for a database that opens but was not made by this store.
bool IsDamage(int resultCode) {
    // Extended result codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xFF gives 11, SQLITE_CORRUPT.
    const int primary = resultCode & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Runs sql and hands each row's first column to row; an SQLite result code.
template <typename Row> int ForEachRow(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* query = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
    // A row sets result back to SQLITE_OK to keep the loop going; SQLITE_DONE or an error ends it.
    while (result == SQLITE_OK && (result = sqlite3_step(query)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        // The text belongs to SQLite and lasts only until the next step, so the callback must copy
        // what it wants to keep.
        row(std::string_view(text ? text : ""));
        result = SQLITE_OK;
    }
    sqlite3_finalize(query);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

// SQLITE_OK for an empty database or one holding only this store's table as it makes it;
// SQLITE_FORMAT for anything else (another program's tables, a table of the same name with
// other columns), which would fail at every access.
int SchemaCheck(sqlite3* db) {
    bool foreign = false;
    // The LIKE filter skips SQLite's own entries, such as the automatic index behind the TEXT
    // primary key.
    int result = ForEachRow(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'",
                            [&](std::string_view name) { foreign = foreign || name != "kv"; });
    std::string columns;
    if (result == SQLITE_OK)
        result = ForEachRow(db, "SELECT name FROM pragma_table_info('kv')", [&](std::string_view name) {
            columns.append(name).append(",");
        });
    if (result != SQLITE_OK) return result;
    // No kv table gives an empty list, which is accepted because the table is created later. A kv
    // table with only key and value gives "key,value," and is refused.
    return foreign || !(columns.empty() || columns == "key,kind,value,") ? SQLITE_FORMAT : SQLITE_OK;
}

// Gives SQLITE_OK only when the first row says "ok"; a healthy database returns just that row. Any
// other verdict becomes SQLITE_CORRUPT, while an error from the step itself, such as a locked
// database, is passed on unchanged so that it is not taken for damage.
int QuickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    int result = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(check);
        if (result == SQLITE_ROW) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            result = verdict != nullptr && std::string_view(verdict) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        }
    }
    sqlite3_finalize(check);
    return result;
}

// Moves a file aside when it exists; true when nothing is left in the way.
bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    // A missing file counts as success, since the -wal and -shm files often do not exist.
    if (!std::filesystem::exists(from, error)) return true;
    std::filesystem::rename(from, to, error);
    if (error) {
        Log::Error("Cannot move " + from.string() + " aside: " + error.message());
    }
    return !error;
}

// The += operator extends the file name itself, where / would add a path component: "store.db"
// with "-wal" gives "store.db-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// Shared by all stores of the process; atomic because FailedWriteCount reads it without a lock.
std::atomic<int> failedWrites{0};

// Renames a damaged database and its journal files to "<name>.corrupt-N" (the first free N).
bool SetAside(const std::filesystem::path& path) {
    std::filesystem::path aside;
    std::error_code error;
    // The empty check makes the first turn run. If ".corrupt-1" is taken, the second turn tries
    // ".corrupt-2".
    for (int n = 1; aside.empty() || std::filesystem::exists(aside, error); ++n) {
        aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
    }
    // The journal files go with their database: a -wal left behind would stand beside the new
    // database, and the copy set aside would lack its latest commits.
    const bool moved = MoveAside(path, aside) &&
                       MoveAside(WithSuffix(path, "-wal"), WithSuffix(aside, "-wal")) &&
                       MoveAside(WithSuffix(path, "-shm"), WithSuffix(aside, "-shm"));
    if (moved) {
        Log::Error("Key-value store " + path.string() + " is damaged or not this store's; set it aside as " +
                   aside.string() + " and started a new one");
    }
    return moved;
}

// Renames whatever stands at path when it is not a regular file (a symbolic link, a folder, a
// FIFO), so that SQLite never opens through it; true when nothing is left in the way.
bool MoveAsideUnlessRegular(const std::filesystem::path& path) {
    struct stat status {};
    // lstat looks at the link itself, so a link to a regular file is still moved aside.
    if (::lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return true;
    std::filesystem::path aside;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int n = 1; aside.empty() || std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++n)
        aside = WithSuffix(path, ".aside-" + std::to_string(n));
    // Renaming a link moves the link and leaves its target alone.
    std::filesystem::rename(path, aside, error);
    Log::Error("Key-value store: " + path.string() + (S_ISLNK(status.st_mode) ? " is a symbolic link" : " is not a regular file") +
               "; it is not followed" + (error ? " and cannot be moved: " + error.message() : " and is set aside as " + aside.string()));
    return !error;
}

// Makes the database file private before SQLite opens it (SQLite gives its journal files the
// database's mode): created 0600 when missing, set to 0600 when it exists.
void MakePrivate(const std::filesystem::path& path) {
    // The mode given to open applies only to a file it creates, hence the fchmod for one that
    // already exists.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ::fchmod(fd, 0600);
    ::close(fd);
}

} // namespace

KeyValueStore::~KeyValueStore() {
    Close();
}

// Returns true only with a checked database and all statements prepared. Calling it on an open
// store closes the old connection first. On failure the store is left closed, so writes return
// false.
bool KeyValueStore::Open(const std::filesystem::path& path, int busyTimeoutMilliseconds) {
    std::lock_guard lock(mutex_);
    CloseConnection();
    path_ = path;
    // The empty suffix is the database itself; the others are files SQLite would open beside it.
    for (std::string_view suffix : {"", "-wal", "-shm", "-journal"}) {
        if (!MoveAsideUnlessRegular(WithSuffix(path, suffix))) {
            Log::Error("Cannot open key-value store " + path.string() + ": something that is not a file stands in its place");
            return false;
        }
    }
    MakePrivate(path);
    int result = OpenConnection(path);
    // OpenConnection uses its own timeout for the checks; the caller's value takes over from here.
    if (db_ != nullptr) sqlite3_busy_timeout(db_, busyTimeoutMilliseconds);
    // Only damage or a foreign schema leads to a fresh database. A busy or unreadable file stays
    // where it is and Open fails.
    if (IsDamage(result)) {
        // The connection must be closed before its files are renamed, or SQLite would still hold
        // them open.
        CloseConnection();
        if (SetAside(path)) {
            MakePrivate(path);
            // Tried only once more; a second failure is reported below.
            result = OpenConnection(path);
            if (db_ != nullptr) sqlite3_busy_timeout(db_, busyTimeoutMilliseconds);
        }
    }
    if (result != SQLITE_OK) {
        // The text comes from the result code, so it does not depend on the connection.
        Log::Error("Cannot open key-value store " + path.string() + ": " + sqlite3_errstr(result));
        CloseConnection();
        return false;
    }
    path_ = path;
    return true;
}

void KeyValueStore::Close() {
    std::lock_guard lock(mutex_);
    CloseConnection();
}

bool KeyValueStore::IsOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

// Runs each step only while the earlier ones succeeded and returns the first failing code. The
// caller holds mutex_ and must call CloseConnection after a failure, because SQLite can hand back
// a handle even when opening fails, and some statements may already be prepared.
int KeyValueStore::OpenConnection(const std::filesystem::path& path) {
    int result = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
    // Set before the checks, so that a database locked by another process is waited for.
    if (db_ != nullptr) sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
    // Checked before anything is written, so that a file set aside keeps its bytes.
    if (result == SQLITE_OK) result = QuickCheck(db_);
    if (result == SQLITE_OK) result = SchemaCheck(db_);
    // synchronous is a per-connection setting, so it is set on every open.
    if (result == SQLITE_OK)
        result = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    // With FULL in WAL mode, SQLite syncs the log at each commit, so a finished write survives a
    // power cut.
    if (result == SQLITE_OK)
        result = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (result == SQLITE_OK) result = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    // Pairs each statement member with its SQL. After an error the remaining ones are not prepared
    // and stay null.
    for (auto [statement, sql] : {std::pair{&upsert_, kUpsert}, std::pair{&select_, kSelect},
                                  std::pair{&delete_, kDelete}, std::pair{&deleteAll_, kDeleteAll}}) {
        if (result == SQLITE_OK) result = sqlite3_prepare_v2(db_, sql, -1, statement, nullptr);
    }
    return result;
}

void KeyValueStore::CloseConnection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has any.
    // Finalizing or closing null does nothing, so this may run on a closed store.
    for (sqlite3_stmt** statement : {&upsert_, &select_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// Writes one row for the setters; bindValue puts the value into the slot it is given, the third
// parameter. It takes mutex_ itself, so SetString and SetInt release the lock before calling it.
template <typename BindValue>
bool KeyValueStore::Upsert(std::string_view key, Kind kind, BindValue bindValue) {
    std::lock_guard lock(mutex_);
    if (upsert_ == nullptr) {
        // Counted here because RunWrite, which counts other failures, is not reached.
        ++failedWrites;
        unwritten_.insert(std::string(key));
        return false;
    }
    // The size is passed because a string_view need not end in a zero byte; SQLITE_TRANSIENT makes
    // SQLite copy the bytes.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    bindValue(upsert_, 3);
    const bool written = RunWrite(upsert_, key);
    if (written) {
        // The database is up to date for this key again, so reads may use its row.
        if (const auto found = unwritten_.find(key); found != unwritten_.end()) unwritten_.erase(found);
    } else {
        unwritten_.insert(std::string(key));
    }
    return written;
}

// Steps a statement whose parameters the caller has already bound, under the caller's lock. The
// text in what is used only for the log.
bool KeyValueStore::RunWrite(sqlite3_stmt* statement, std::string_view what) {
    // Declared first so that it is destroyed last, after sqlite3_errmsg has been read for the log.
    ResetOnExit reset(statement);
    const int result = sqlite3_step(statement);
    if (result != SQLITE_DONE) {
        ++failedWrites;
        Log::Error("Key-value store " + path_.string() + ": writing \"" + std::string(what) +
                   "\" failed: " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

int KeyValueStore::FailedWriteCount() {
    return failedWrites.load();
}

// Const because reads also fill known_. Integers are held as decimal text, so one map serves both
// kinds.
void KeyValueStore::Remember(std::string_view key, Kind kind, std::string value) const {
    known_.insert_or_assign(std::string(key), std::pair{kind, std::move(value)});
}

std::optional<std::pair<KeyValueStore::Kind, std::string>> KeyValueStore::Known(std::string_view key) const {
    const auto found = known_.find(key);
    if (found == known_.end()) return std::nullopt;
    return found->second;
}

// On Row the statement stays on that row so the caller can read its columns; the caller needs a
// ResetOnExit in place. Failed is kept apart from Absent so that ReadAs knows when to turn to
// memory.
KeyValueStore::Found KeyValueStore::Look(std::string_view key) const {
    if (select_ == nullptr) return Found::Failed;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int result = sqlite3_step(select_);
    if (result == SQLITE_ROW) return Found::Row;
    if (result == SQLITE_DONE) return Found::Absent;
    Log::Error("Key-value store " + path_.string() + ": reading \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db_));
    return Found::Failed;
}

// The simpler lookup for GetFloat and HasKey: a failed read is logged and then looks like a
// missing key. On true, select_ stays on the row for the caller to read.
bool KeyValueStore::FindRow(std::string_view key, std::optional<Kind> kind) const {
    if (select_ == nullptr) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int result = sqlite3_step(select_);
    if (result != SQLITE_ROW) {
        if (result != SQLITE_DONE) {
            Log::Error("Key-value store " + path_.string() + ": reading \"" + std::string(key) +
                       "\" failed: " + sqlite3_errmsg(db_));
        }
        return false;
    }
    // Another kind counts as missing: GetFloat on a key stored as an integer gives the default.
    return !kind || sqlite3_column_int(select_, 0) == static_cast<int>(*kind);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    {
        std::lock_guard lock(mutex_);
        // Remembered before the write, so the new value can still be read in this run if the write
        // fails.
        Remember(key, Kind::String, std::string(value));
    }
    return Upsert(key, Kind::String, [value](sqlite3_stmt* statement, int index) {
        sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
    {
        std::lock_guard lock(mutex_);
        // Stored as text and turned back by std::stoi when read from memory: -5 becomes "-5" and
        // then -5 again.
        Remember(key, Kind::Int, std::to_string(value));
    }
    return Upsert(key, Kind::Int,
                  [value](sqlite3_stmt* statement, int index) { sqlite3_bind_int(statement, index, value); });
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    // SQLite keeps NaN as NULL; GetFloat turns a NULL float back into NaN.
    return Upsert(key, Kind::Float, [value](sqlite3_stmt* statement, int index) {
        // Every float fits a double exactly, so the value read back is the one set.
        sqlite3_bind_double(statement, index, static_cast<double>(value));
    });
}

// Shared by the string and integer getters, which hold mutex_. Row fills value; Absent means no
// entry of this kind; Failed means that neither the database nor memory could answer.
KeyValueStore::Found KeyValueStore::ReadAs(std::string_view key, Kind kind, std::string& value) const {
    ResetOnExit reset(select_);
    // After a failed write the row is missing or older than the value set, so the database is not
    // asked. For example, if 3 is stored and writing 7 fails, the answer is 7.
    const Found found = unwritten_.contains(key) ? Found::Failed : Look(key);
    if (found == Found::Failed) {
        const auto known = Known(key);
        if (!known) return Found::Failed;
        // A remembered value of another kind is treated as a row of another kind would be.
        if (known->first != kind) return Found::Absent;
        value = known->second;
        return Found::Row;
    }
    if (found == Found::Absent || sqlite3_column_int(select_, 0) != static_cast<int>(kind)) return Found::Absent;
    if (kind == Kind::Int) {
        value = std::to_string(sqlite3_column_int(select_, 1));
    } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        // The byte count keeps zero bytes inside the text, which a plain C string would cut off.
        value = text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
    }
    // Kept so that a later failed read of this key can still be answered.
    Remember(key, kind, value);
    return Found::Row;
}

std::optional<std::string> KeyValueStore::ReadString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    std::string value;
    const Found found = ReadAs(key, Kind::String, value);
    // nullopt is only for a failed read; a missing key or another kind gives an empty string.
    if (found == Found::Failed) return std::nullopt;
    return value;
}

std::optional<int32_t> KeyValueStore::ReadInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    std::string value;
    const Found found = ReadAs(key, Kind::Int, value);
    if (found == Found::Failed) return std::nullopt;
    // A missing key or another kind gives 0, so only nullopt tells of a failed read.
    return found == Found::Row ? std::stoi(value) : 0;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    std::string value;
    // Unlike ReadString, this gives the default for a failed read as well as for a missing key.
    return ReadAs(key, Kind::String, value) == Found::Row ? value : std::string(defaultValue);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    std::string value;
    return ReadAs(key, Kind::Int, value) == Found::Row ? std::stoi(value) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    ResetOnExit reset(select_);
    if (!FindRow(key, Kind::Float)) return defaultValue;
    // Checked first because sqlite3_column_double would turn NULL into 0.0.
    if (sqlite3_column_type(select_, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(select_, 1));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    ResetOnExit reset(select_);
    return FindRow(key, std::nullopt);
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (delete_ == nullptr) return false;
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Deleting a key that does not exist also succeeds, since the statement still runs to its end.
    return RunWrite(delete_, key);
}

bool KeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (deleteAll_ == nullptr) return false;
    // There is no key to name, so the log gets this label instead.
    return RunWrite(deleteAll_, "all keys");
}

} // namespace Engine
