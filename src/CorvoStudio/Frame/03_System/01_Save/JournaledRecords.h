#pragma once
#include "engine/reflect/Json.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The save store's records that are kept with a journal ("<name>.journal", RecordJournal.h):
// a save appends what changed since the last durable state, with one write and one fsync; the
// record file is rewritten (folded) from that state when the journal passes kFoldBytes, when a
// change is too large for an entry, and when the game asks (Back, quitting).
//
// A fold first writes the new journal's header to "<name>.journal.next", naming the new record
// text; then replaces the record atomically; then renames the next journal over the journal.
// A kill at any instant therefore leaves the old record with its journal (the next journal
// names a record that never landed and is removed), or the new record with a next journal that
// names it (put in place at the next load): the state before the save or after it.
namespace CorvoStudio::Frame::_03_System::JournaledRecords {

// A journal this long is folded at the next save.
inline constexpr std::size_t kFoldBytes = 64 * 1024;
// A change whose entry would be longer is folded instead.
inline constexpr std::size_t kMaxEntryBytes = 16 * 1024;
// A journal file longer than this is not read.
inline constexpr std::size_t kMaxJournalBytes = 16 * 1024 * 1024;

// Slot files of this name are kept with a journal from now on.
void Keep(std::string_view fileName);
bool IsKept(std::string_view fileName);

// After the record at path loaded, as tree (its JSON): applies the journal's complete entries.
// A torn last entry is dropped and logged; a journal that names another record, or an entry that
// does not apply or does not read (reads), is set aside like a damaged file, keeping the
// entries before it. When the state on disk then needs mending it is folded at once. True when
// entries changed tree. Remembers the state as the base of the next save.
bool Replay(int32_t saveID, std::string_view fileName, const std::filesystem::path& path, Engine::Json& tree,
            const std::function<bool(const Engine::Json&)>& reads);

enum class Written { Nothing, Appended, Folded, Failed };
// A save of the record whose JSON is tree: an entry with what changed, or a fold.
Written Save(int32_t saveID, std::string_view fileName, const std::filesystem::path& path, Engine::Json tree);
// Folds when the journal holds entries; Nothing when it holds none.
Written Fold(int32_t saveID, std::string_view fileName, const std::filesystem::path& path);

// What the next start would find, read without changing any file: the record text's JSON with
// the journal's sound entries applied.
Engine::Json PeekReplay(const std::filesystem::path& path, std::string_view recordText, Engine::Json tree);

// The record file's text for its JSON, as the store writes it.
std::string RecordText(const Engine::Json& tree);

std::filesystem::path JournalPath(const std::filesystem::path& recordPath);
std::filesystem::path NextJournalPath(const std::filesystem::path& recordPath);

// Drops what is remembered of a slot's journals (the slot was deleted), or of all.
void Forget(int32_t saveID);
void ForgetAll();

// Tests: the journal length at which saves fold (kFoldBytes unless set; 0 folds every save).
void SetFoldBytesForTests(std::size_t bytes);

} // namespace CorvoStudio::Frame::_03_System::JournaledRecords
