// A value of the key-value store as a database file may hold it: any kind number, any SQLite
// storage class, any bytes. Reading it as each kind gives a value of that kind (a float read
// from a number beyond a float's range must not be undefined), and the store stays usable.
#include "FuzzTarget.h"
#include "engine/storage/KeyValueStore.h"

#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace {

const std::filesystem::path& DatabasePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hexvale-fuzz-kv-" + std::to_string(::getpid()) + ".sqlite");
    return path;
}

void RemoveDatabase() {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(DatabasePath().string() + suffix);
}

// Input: one byte choosing the stored class, eight bytes of kind, then "key\0value".
bool WriteRow(const uint8_t* data, size_t size) {
    if (size < 9) return false;
    const uint8_t storage = data[0] % 5;
    int64_t kind = 0;
    std::memcpy(&kind, data + 1, sizeof kind);
    const std::string_view rest = Fuzz::Text(data + 9, size - 9);
    const size_t split = rest.find('\0');
    const std::string key(rest.substr(0, split));
    const std::string_view value = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

    sqlite3* db = nullptr;
    if (sqlite3_open(DatabasePath().c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, kind);
    int64_t whole = 0;
    double real = 0.0;
    if (!value.empty()) {
        std::memcpy(&whole, value.data(), std::min(value.size(), sizeof whole));
        std::memcpy(&real, value.data(), std::min(value.size(), sizeof real));
    }
    switch (storage) {
    case 0: sqlite3_bind_null(insert, 3); break;
    case 1: sqlite3_bind_int64(insert, 3, whole); break;
    case 2: sqlite3_bind_double(insert, 3, real); break;
    case 3: sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); break;
    }
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RemoveDatabase();
    if (!WriteRow(data, size)) return 0;
    const std::string_view rest = Fuzz::Text(data + 9, size - 9);
    const std::string key(rest.substr(0, rest.find('\0')));
    {
        Engine::KeyValueStore store;
        FUZZ_CHECK(store.Open(DatabasePath()), key);
        (void)store.HasKey(key);
        (void)store.GetString(key, "none");
        (void)store.GetInt(key, -7);
        (void)store.GetFloat(key, -7.0f);
        // Whatever it held, the key takes a new value and reads it back.
        FUZZ_CHECK(store.SetInt(key, 42), key);
        FUZZ_CHECK(store.GetInt(key, 0) == 42, key);
        FUZZ_CHECK(store.SetString(key, "text"), key);
        FUZZ_CHECK(store.GetString(key) == "text", key);
    }
    RemoveDatabase();
    return 0;
}
