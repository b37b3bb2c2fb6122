#include "src/CorvoStudio/Frame/03_System/01_Save/JournaledRecords.h"

#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/SavedRecord.h"
#include "engine/storage/JournalFile.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/RecordFile.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/RecordJournal.h"

#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace CorvoStudio::Frame::_03_System::JournaledRecords {

namespace {

using Engine::Json;

// What the process knows of one journaled file.
struct Journal {
    // The record as it stands on disk (record and entries), the base of the next entry.
    Json image;
    uint64_t nextSeq = 1;
    std::size_t journalBytes = 0;
    // The next save rewrites the record: there is no journal yet, or its tail is not sound.
    bool needsFold = true;
};

struct State {
    std::set<std::string, std::less<>> kept;
    std::map<std::pair<int32_t, std::string>, Journal> journals;
    std::size_t foldBytes = kFoldBytes;
};

State& S() {
    static auto* state = new State();
    return *state;
}

Journal& JournalOf(int32_t saveID, std::string_view fileName) {
    return S().journals[{saveID, std::string(fileName)}];
}

void LogError(const std::string& line) {
    Engine::Log::Error("CorvoFramework: " + line);
}

std::optional<std::string> ReadJournalText(const std::filesystem::path& path) {
    std::string error;
    std::optional<std::string> text = Engine::ReadRegularFile(path, kMaxJournalBytes, error);
    if (!error.empty()) LogError("cannot read the journal: " + error);
    return text;
}

// The next journal of a fold that replaced the record becomes the journal; one that names
// another record never took effect and goes.
void SettleNextJournal(const std::filesystem::path& path, const std::string& recordChecksum, bool mayChangeFiles,
                       std::optional<std::string>& journalText) {
    const std::filesystem::path next = NextJournalPath(path);
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(next, ignored))) return;
    std::optional<std::string> nextText = ReadJournalText(next);
    const RecordJournal::Contents contents = RecordJournal::Parse(nextText ? *nextText : std::string());
    const bool landed = nextText && contents.hasHeader && contents.damage.empty() && !contents.tornTail &&
                        contents.recordChecksum == recordChecksum;
    if (landed) journalText = std::move(nextText);
    if (!mayChangeFiles) return;
    if (landed) {
        Engine::Log::Info("CorvoFramework: a fold ended before its journal was put in place; it is put in place now");
        Engine::RenameDurable(next, JournalPath(path));
    } else {
        std::filesystem::remove(next, ignored);
    }
}

// Applies entries [0, count) to tree; false (why in error) at the first that does not apply.
bool ApplyEntries(Json& tree, const std::vector<Json>& entries, size_t count, std::string& error) {
    for (size_t i = 0; i < count; ++i) {
        if (!RecordJournal::Apply(tree, entries[i], error)) {
            error = "entry " + std::to_string(i + 1) + " does not apply: " + error;
            return false;
        }
    }
    return true;
}

// The longest run of entries from the first that applies and reads; its length, with tree so.
size_t ApplySoundEntries(Json& tree, const std::vector<Json>& entries,
                         const std::function<bool(const Json&)>& reads, std::string& damage) {
    const Json original = tree;
    std::string error;
    size_t count = entries.size();
    if (!ApplyEntries(tree, entries, count, error)) {
        damage = error;
        // The entry that failed may have been half applied: start again without it.
        for (count = 0; count < entries.size(); ++count) {
            Json trial = original;
            std::string ignored;
            if (!RecordJournal::Apply(trial, entries[count], ignored)) break;
        }
        tree = original;
        ApplyEntries(tree, entries, count, error);
    }
    while (reads && count > 0 && !reads(tree)) {
        damage = "entry " + std::to_string(count) + " leaves a record that does not read";
        --count;
        tree = original;
        ApplyEntries(tree, entries, count, error);
    }
    return count;
}

Written FoldInto(Journal& journal, const std::filesystem::path& path, Json tree) {
    const std::string text = RecordText(tree);
    const std::string header = RecordJournal::HeaderLine(RecordJournal::TextChecksum(text));
    const std::filesystem::path next = NextJournalPath(path);
    if (!Engine::WriteNewDurable(next, header)) return Written::Failed;
    if (!WriteRecordFile(path, text)) {
        std::error_code ignored;
        std::filesystem::remove(next, ignored);
        return Written::Failed;
    }
    // The record holds the new state from here on, whatever follows.
    journal.image = std::move(tree);
    journal.nextSeq = 1;
    journal.journalBytes = header.size();
    journal.needsFold = !Engine::RenameDurable(next, JournalPath(path));
    return Written::Folded;
}

} // namespace

void Keep(std::string_view fileName) {
    S().kept.emplace(fileName);
}

bool IsKept(std::string_view fileName) {
    return S().kept.contains(fileName);
}

std::filesystem::path JournalPath(const std::filesystem::path& recordPath) {
    std::filesystem::path path = recordPath;
    path += ".journal";
    return path;
}

std::filesystem::path NextJournalPath(const std::filesystem::path& recordPath) {
    std::filesystem::path path = recordPath;
    path += ".journal.next";
    return path;
}

std::string RecordText(const Json& tree) {
    return Engine::SealRecordText(Engine::JsonText(tree, 2));
}

bool Replay(int32_t saveID, std::string_view fileName, const std::filesystem::path& path, Json& tree,
            const std::function<bool(const Json&)>& reads) {
    Journal& journal = JournalOf(saveID, fileName);
    journal = Journal{};
    std::string error;
    const std::optional<std::string> recordText = Engine::ReadRegularFile(path, kMaxJournalBytes * 4, error);
    const std::string recordChecksum = recordText ? RecordJournal::TextChecksum(*recordText) : std::string();
    const std::filesystem::path journalPath = JournalPath(path);

    std::optional<std::string> journalText;
    if (recordText) SettleNextJournal(path, recordChecksum, true, journalText);
    if (!journalText) journalText = ReadJournalText(journalPath);
    if (!journalText) {
        journal.image = tree;
        return false; // no journal yet: the next save folds and starts one
    }

    const RecordJournal::Contents contents = RecordJournal::Parse(*journalText);
    std::string damage = contents.damage;
    size_t applied = 0;
    if (contents.hasHeader && contents.recordChecksum != recordChecksum && contents.entries.empty() &&
        contents.damage.empty()) {
        // A journal without entries beside another copy of the record (the previous copy, put
        // back): nothing is lost; the next save starts a new one.
        Engine::Log::Info("CorvoFramework: " + journalPath.string() + " holds no entries for this copy of the record");
        journal.image = tree;
        return false;
    }
    if (!recordText || !contents.hasHeader || contents.recordChecksum != recordChecksum) {
        damage = contents.hasHeader ? "it extends another copy of the record" : "it names no record";
    } else {
        applied = ApplySoundEntries(tree, contents.entries, reads, damage);
    }
    journal.image = tree;
    journal.nextSeq = applied + 1;
    journal.journalBytes = journalText->size();
    journal.needsFold = false;

    if (!damage.empty()) {
        const std::optional<std::filesystem::path> aside = SetAsideDamagedFile(journalPath);
        LogError(journalPath.string() + " is damaged (" + damage + "); " + std::to_string(applied) + " of its " +
                 std::to_string(contents.entries.size()) + " entries are kept" +
                 (aside ? ", the journal is set aside as " + aside->filename().string() : ""));
    } else if (contents.tornTail) {
        Engine::Log::Warning("CorvoFramework: the last entry of " + journalPath.string() +
                             " was cut short (a save stopped mid-write) and is dropped");
    }
    // A journal set aside or ending in a torn entry cannot take more entries: the state read
    // goes into the record now, with a new journal.
    if (!damage.empty() || contents.tornTail) {
        journal.needsFold = true;
        if (recordText) FoldInto(journal, path, tree);
    }
    return applied > 0;
}

Written Save(int32_t saveID, std::string_view fileName, const std::filesystem::path& path, Json tree) {
    Journal& journal = JournalOf(saveID, fileName);
    if (journal.needsFold || journal.journalBytes >= S().foldBytes) return FoldInto(journal, path, std::move(tree));
    const Json changes = RecordJournal::Diff(journal.image, tree);
    if (changes.empty()) return Written::Nothing;
    const std::string line = RecordJournal::EntryLine(journal.nextSeq, changes);
    if (line.size() > kMaxEntryBytes) return FoldInto(journal, path, std::move(tree));
    if (!Engine::AppendDurable(JournalPath(path), line)) {
        // Part of the line may be in the file: only a fold may follow it.
        journal.needsFold = true;
        return Written::Failed;
    }
    journal.image = std::move(tree);
    ++journal.nextSeq;
    journal.journalBytes += line.size();
    return Written::Appended;
}

Written Fold(int32_t saveID, std::string_view fileName, const std::filesystem::path& path) {
    const auto found = S().journals.find({saveID, std::string(fileName)});
    if (found == S().journals.end()) return Written::Nothing;
    Journal& journal = found->second;
    if (!journal.needsFold && journal.nextSeq == 1) return Written::Nothing;
    return FoldInto(journal, path, journal.image);
}

Json PeekReplay(const std::filesystem::path& path, std::string_view recordText, Json tree) {
    const std::string recordChecksum = RecordJournal::TextChecksum(recordText);
    std::optional<std::string> journalText;
    SettleNextJournal(path, recordChecksum, false, journalText);
    if (!journalText) journalText = ReadJournalText(JournalPath(path));
    if (!journalText) return tree;
    const RecordJournal::Contents contents = RecordJournal::Parse(*journalText);
    if (!contents.hasHeader || contents.recordChecksum != recordChecksum) return tree;
    std::string damage;
    ApplySoundEntries(tree, contents.entries, {}, damage);
    return tree;
}

void Forget(int32_t saveID) {
    std::erase_if(S().journals, [saveID](const auto& entry) { return entry.first.first == saveID; });
}

void ForgetAll() {
    S().journals.clear();
}

void SetFoldBytesForTests(std::size_t bytes) {
    S().foldBytes = bytes;
}

} // namespace CorvoStudio::Frame::_03_System::JournaledRecords
