// The browser's key-value store: no SQLite there, so the table is one JSON file in the data
// folder, replaced atomically at every write (the data folder is the browser's persistent
// storage, copied out after each durable write). Same rules as the desktop store: each key
// holds one kind, a damaged file is set aside and a fresh one started.
#include "engine/core/Log.h"
#include "engine/math/BitCast.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/KeyValueStore.h"

#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Engine {

namespace {

using Json = nlohmann::json;

std::atomic<int> failedWrites{0};

// Appends to the whole file name instead of replacing its extension: save.json with .corrupt-1
// becomes save.json.corrupt-1.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// Takes the first free number, so files set aside earlier are kept: with .corrupt-1 and .corrupt-2
// present, the next becomes .corrupt-3. When the rename fails the damaged file stays at its own
// path and Open must give up.
bool SetAside(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path aside;
    for (int n = 1; aside.empty() || std::filesystem::exists(aside, error); ++n)
        aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
    std::filesystem::rename(path, aside, error);
    if (error) {
        Log::Error("Cannot move " + path.string() + " aside: " + error.message());
        return false;
    }
    Log::Error("Key-value store " + path.string() + " is damaged or not this store's; set it aside as " +
               aside.string() + " and started a new one");
    return true;
}

} // namespace

KeyValueStore::~KeyValueStore() {
    Close();
}

// The file is {"key": [kind, value], ...}; a float is kept as its bits, so NaN and -0 survive.
bool KeyValueStore::Open(const std::filesystem::path& path, int) {
    // The table is dropped before anything is read, so each early return below leaves the store
    // closed, even if it was open before. The second parameter, the busy timeout, goes unused
    // here. A missing file gives an empty table, and no file is made until the first write.
    std::lock_guard lock(mutex_);
    table_.reset();
    auto table = std::make_shared<Table>();
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        const std::optional<std::string> bytes = ReadFile(path);
        if (!bytes) {
            Log::Error("Cannot open key-value store " + path.string() + ": it cannot be read");
            return false;
        }
        // Entries are checked one by one, and a single bad one condemns the whole file: [4, "a"]
        // has an unknown kind, and [2, "a"] has text where an integer belongs.
        bool damaged = false;
        try {
            const Json json = Json::parse(*bytes);
            damaged = !json.is_object();
            for (auto item = json.begin(); !damaged && item != json.end(); ++item) {
                const Json& entry = item.value();
                damaged = !entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer();
                if (damaged) break;
                const int kind = entry[0].get<int>();
                if (kind == static_cast<int>(Kind::String) && entry[1].is_string())
                    table->emplace(item.key(), Entry{Kind::String, entry[1].get<std::string>()});
                else if ((kind == static_cast<int>(Kind::Int) || kind == static_cast<int>(Kind::Float)) &&
                         entry[1].is_number_integer())
                    table->emplace(item.key(), Entry{static_cast<Kind>(kind), std::to_string(entry[1].get<int64_t>())});
                else
                    damaged = true;
            }
        } catch (const Json::exception&) {
            // Text that does not parse as JSON, an empty file included, lands here and is treated
            // like a malformed entry.
            damaged = true;
        }
        if (damaged) {
            // Giving up here keeps the damaged file from being overwritten by the first write of a
            // fresh table.
            if (!SetAside(path)) return false;
            // Drops the entries accepted before the bad one was met, so the new store starts
            // empty, not half loaded.
            table->clear();
        }
    }
    // Set only once loading has succeeded, together with table_, whose being non-null is what
    // marks the store as open.
    path_ = path;
    table_ = std::move(table);
    return true;
}

// There is nothing to flush, as each change tried its own file write at once. Values whose write
// failed are lost here.
void KeyValueStore::Close() {
    std::lock_guard lock(mutex_);
    table_.reset();
}

int KeyValueStore::FailedWriteCount() {
    return failedWrites.load();
}

bool KeyValueStore::IsOpen() const {
    std::lock_guard lock(mutex_);
    return table_ != nullptr;
}

// The whole table goes out in one atomic file write. A write that fails is counted, and this
// run keeps the value it meant to write (as the desktop store does).
bool KeyValueStore::WriteTable(const Table& table, std::string_view what) {
    // The caller holds mutex_, which is not recursive, so this must not lock it. Ints and floats
    // are held as decimal text made by std::to_string, so std::stoll can turn them back into JSON
    // numbers: the int 7 goes out as [2,7], the string "7" as [1,"7"].
    Json json = Json::object();
    for (const auto& [key, entry] : table) {
        if (entry.kind == Kind::String)
            json[key] = Json::array({static_cast<int>(entry.kind), entry.value});
        else
            json[key] = Json::array({static_cast<int>(entry.kind), std::stoll(entry.value)});
    }
    // Since the file holds the whole table, a later write that succeeds also carries out values
    // whose own write failed earlier.
    if (const FileResult written = WriteFileAtomic(path_, json.dump()); !written) {
        // Atomic because the count is shared by all stores, while mutex_ guards just one of them.
        ++failedWrites;
        Log::Error("Key-value store " + path_.string() + ": writing \"" + std::string(what) + "\" failed: " + written.error);
        return false;
    }
    return true;
}

bool KeyValueStore::Put(std::string_view key, Kind kind, std::string value) {
    std::lock_guard lock(mutex_);
    // A closed store refuses the write without logging or counting it. Once open, the table
    // changes before the file does, which is how a failed write still leaves the new value
    // readable. An existing entry is replaced whole, so its kind can change.
    if (!table_) return false;
    (*table_)[std::string(key)] = Entry{kind, std::move(value)};
    return WriteTable(*table_, key);
}

// The caller must hold mutex_ and keep it while using the result, which points into the table; the
// getters copy the value out before they unlock. Null stands for a closed store, an absent key and
// a key of another kind alike.
const KeyValueStore::Entry* KeyValueStore::Find(std::string_view key, std::optional<Kind> kind) const {
    if (!table_) return nullptr;
    const auto found = table_->find(std::string(key));
    if (found == table_->end() || (kind && found->second.kind != *kind)) return nullptr;
    return &found->second;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, Kind::String, std::string(value));
}

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
    return Put(key, Kind::Int, std::to_string(value));
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    return Put(key, Kind::Float, std::to_string(BitCast<uint32_t>(value)));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const Entry* entry = Find(key, Kind::String);
    return entry ? entry->value : std::string(defaultValue);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    const Entry* entry = Find(key, Kind::Int);
    return entry ? static_cast<int32_t>(std::stoll(entry->value)) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const Entry* entry = Find(key, Kind::Float);
    // Reverses SetFloat: the text becomes a 32-bit pattern again and is reinterpreted, not
    // converted, as a float.
    return entry ? BitCast<float>(static_cast<uint32_t>(std::stoull(entry->value))) : defaultValue;
}

// The table is in memory: a read fails only when the store is not open.
std::optional<std::string> KeyValueStore::ReadString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Tested apart from Find, whose null would not tell a closed store from an absent key; the
    // absent key gives an empty string below.
    if (!table_) return std::nullopt;
    const Entry* entry = Find(key, Kind::String);
    return entry ? entry->value : std::string();
}

std::optional<int32_t> KeyValueStore::ReadInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (!table_) return std::nullopt;
    const Entry* entry = Find(key, Kind::Int);
    return entry ? static_cast<int32_t>(std::stoll(entry->value)) : 0;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Passing no kind matches an entry of any kind, so HasKey can be true where GetInt still gives
    // its default.
    return Find(key, std::nullopt) != nullptr;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!table_) return false;
    // A key that is not in the table counts as deleted, and the file is not rewritten.
    if (table_->erase(std::string(key)) == 0) return true;
    return WriteTable(*table_, key);
}

bool KeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!table_) return false;
    table_->clear();
    // Writes an empty JSON object in place of the old contents; the file itself stays.
    return WriteTable(*table_, "all keys");
}

} // namespace Engine
