/*
 * Tests a record kept as a full file plus a journal of small changes. The fixture saves a large
 * record once, and the tests then change the shared record and save again, which appends to the
 * journal until a fold writes the full file and starts an empty journal. Restart drops the state
 * in memory and loads from disk, so its result shows what the two files hold together, while
 * ReadRecordFromDisk shows the record file alone. Other tests cut, corrupt or replace the journal
 * and check which state survives. The two files belong together: a journal carries the checksum of
 * the record text it extends.
 */
#include "SaveTestSupport.h"

#include "engine/core/Log.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/JournaledRecords.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/RecordJournal.h"

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

using namespace SaveTest;
using CorvoStudio::Frame::_03_System::SaveManager;
namespace Journal = CorvoStudio::Frame::_03_System::RecordJournal;
namespace Journaled = CorvoStudio::Frame::_03_System::JournaledRecords;

namespace {

constexpr std::string_view kFile = "Journaled";

// Tests edit record in place and call Save, so it doubles as the expected value after a restart.
// SetUp leaves count at 1 on disk, which later tests use as the sign that a journal was ignored.
class RecordJournalTest : public SaveStoreFixture {
protected:
    void SetUp() override {
        SaveStoreFixture::SetUp();
        SaveManager::KeepJournal(kFile);
        SaveManager::CreateSaveSlot();
        record = std::make_shared<SampleRecord>(FilledRecord("start", 1));
        // The length also gives the size checks their force: a save that wrote the whole note
        // would add about 100000 bytes, far over the 1024 allowed.
        record->note = std::string(100000, 'n'); // a long text, like the board's
        Save();
    }
    void TearDown() override {
        // The fold limit outlives a test, and one test lowers it to 1, so it is restored here for
        // the tests that follow.
        Journaled::SetFoldBytesForTests(Journaled::kFoldBytes);
        SaveStoreFixture::TearDown();
    }

    std::filesystem::path RecordFile() const { return temp.path() / "saveData" / "0" / std::string(kFile); }
    std::filesystem::path JournalFile() const { return Journaled::JournalPath(RecordFile()); }
    void Save() { SaveManager::SaveObjet(record, kFile, 0); }
    // A new run: only the disk is left.
    static std::shared_ptr<SampleRecord> Restart() {
        // The loaded object is returned and record is left as it was, so the two can be compared.
        SaveManager::ResetStateForTests();
        return SaveManager::LoadObject<SampleRecord>(kFile, 0);
    }
    // A journal that yields no text counts as 0 bytes.
    size_t JournalSize() const { return ReadText(JournalFile()).value_or("").size(); }

    std::shared_ptr<SampleRecord> record;
};

// Small changes of every kind of field: each one entry of its own size, not the record's.
TEST_F(RecordJournalTest, EachSaveAppendsWhatChangedAndARestartReadsItBack) {
    const std::optional<std::string> folded = ReadText(RecordFile());
    struct Change {
        const char* what;
        std::function<void(SampleRecord&)> make;
    };
    // The changes add up, since each works on the record the one before it left. The note is
    // dropped last because two earlier changes dereference it.
    const Change changes[] = {
        {"a number", [](SampleRecord& r) { r.count = 99; }},
        {"the middle of the long text", [](SampleRecord& r) { (*r.note)[50000] = 'X'; }},
        {"the long text's end", [](SampleRecord& r) { *r.note += "tail"; }},
        {"a list", [](SampleRecord& r) { r.tags.push_back("new"); }},
        {"a nested record", [](SampleRecord& r) { r.nested.level = 8; }},
        {"a map entry", [](SampleRecord& r) { r.tiles.begin()->second.push_back("(5,0,6)"); }},
        {"the long text gone", [](SampleRecord& r) { r.note.reset(); }},
    };
    for (const Change& change : changes) {
        const size_t before = JournalSize();
        change.make(*record);
        Save();
        EXPECT_GT(JournalSize(), before) << change.what;
        EXPECT_LT(JournalSize() - before, 1024u) << change.what;
        EXPECT_EQ(ReadText(RecordFile()), folded) << change.what << ": the record file is left alone";
        // The record file still has its first text, so this can match only if ReadFromDisk also
        // applies the journal beside it.
        EXPECT_EQ(SaveManager::ReadFromDisk<SampleRecord>(RecordFile()), *record) << change.what;
    }
    const size_t before = JournalSize();
    Save();
    EXPECT_EQ(JournalSize(), before) << "a save that changes nothing writes nothing";
    EXPECT_EQ(*Restart(), *record);
}

TEST_F(RecordJournalTest, AFoldWritesTheRecordAndStartsTheJournalAgain) {
    record->count = 5;
    Save();
    SaveManager::FoldJournal(kFile, 0);
    EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(RecordFile()), *record) << "the file alone holds the state";
    const std::optional<std::string> journal = ReadText(JournalFile());
    ASSERT_TRUE(journal);
    const Journal::Contents contents = Journal::Parse(*journal);
    EXPECT_TRUE(contents.entries.empty());
    // The new journal names the record text it starts from, so its checksum must be that of the
    // file the fold just wrote.
    EXPECT_EQ(contents.recordChecksum, Journal::TextChecksum(ReadText(RecordFile()).value_or("")));

    // Past its size, the next save folds by itself.
    Journaled::SetFoldBytesForTests(1);
    // With a limit of 1 byte, this save must reach the record file without a call to FoldJournal.
    record->count = 6;
    Save();
    EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(RecordFile())->count, 6);
    EXPECT_EQ(*Restart(), *record);
}

TEST_F(RecordJournalTest, ATornLastEntryIsDroppedAndLoggedNeverRead) {
    record->count = 2;
    Save();
    // The state to fall back to: count 2 and the old name. The next save changes count and name
    // together, so a half-applied entry would show in the comparison.
    const SampleRecord beforeLast = *record;
    record->count = 3;
    record->name = "last";
    Save();
    const std::string recordText = *ReadText(RecordFile());
    const std::string journal = *ReadText(JournalFile());
    // Even one missing byte must void the last entry. Both files are written afresh for each cut
    // because the load before it folded them.
    for (size_t cut : {size_t{1}, size_t{5}, size_t{30}}) {
        WriteText(RecordFile(), recordText);
        WriteText(JournalFile(), journal.substr(0, journal.size() - cut));
        Engine::ScopedLogCapture log;
        std::shared_ptr<SampleRecord> read = Restart();
        EXPECT_EQ(*read, beforeLast) << "cut " << cut;
        // A torn end counts as a warning, unlike damage within the journal, which the next test
        // expects as an error.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << "cut " << cut;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << "cut " << cut;
        // The state read was folded: a save now appends after a sound journal.
        read->count = 4;
        SaveManager::SaveObjet(read, kFile, 0);
        EXPECT_EQ(Restart()->count, 4) << "cut " << cut;
    }
}

// A journal whose lines are sound up to entry 2, then one that does not apply or read.
TEST_F(RecordJournalTest, AnEntryThatDoesNotApplyIsSetAsideWithTheEntriesBeforeItKept) {
    record->count = 10;
    Save();
    // The fold leaves count 10 in the record and a journal without entries. Both texts are taken
    // from this same moment, because the header has to match the record it is later written
    // beside.
    SaveManager::FoldJournal(kFile, 0);
    const std::string recordText = *ReadText(RecordFile());
    const std::string header = *ReadText(JournalFile());
    const auto entry = [](uint64_t seq, const std::string& json) {
        return Journal::EntryLine(seq, Engine::Json::parse(json));
    };
    // Entries 1 and 2 take count from 10 to 11 and set the name to "two"; this is the state
    // expected in every case below.
    const std::string good = entry(1, R"({"set":[["/count",11]]})") + entry(2, R"({"set":[["/name","two"]]})");
    struct Case {
        const char* what;
        std::string third;
    };
    std::string flipped = entry(3, R"({"set":[["/count",33]]})");
    // The entry is built whole and then one bit is changed, so its text no longer matches what
    // EntryLine produced.
    flipped[10] ^= 1;
    // Each third entry fails for one reason. By then the name is "two", three characters long, so
    // a splice with 2 and 50 runs past its end; the entry numbered 4 comes where 3 is due.
    const Case cases[] = {
        {"a splice past the end", entry(3, R"({"splice":[["/name",2,50,"x"]]})")},
        {"a field that is not there", entry(3, R"({"set":[["/nothing",1]]})")},
        {"a value of the wrong kind", entry(3, R"({"set":[["/count","many"]]})")},
        {"an unknown key", entry(3, R"({"set":[],"drop":1})")},
        {"a number out of order", entry(4, R"({"set":[["/count",44]]})")},
        {"a flipped bit", flipped},
    };
    for (const Case& c : cases) {
        // Another sound entry after the bad one: nothing after damage is read.
        WriteText(RecordFile(), recordText);
        // Had reading resumed after the bad entry, count would be 55 instead of 11.
        WriteText(JournalFile(), header + good + c.third + entry(4, R"({"set":[["/count",55]]})"));
        // The file set aside by the case before is removed, so this case's journal gets the same
        // first name that AsideOf returns.
        std::filesystem::remove(AsideOf(JournalFile()));
        Engine::ScopedLogCapture log;
        const std::shared_ptr<SampleRecord> read = Restart();
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->count, 11) << c.what;
        EXPECT_EQ(read->name, "two") << c.what;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << c.what;
        EXPECT_EQ(ReadText(AsideOf(JournalFile())), header + good + c.third + entry(4, R"({"set":[["/count",55]]})"))
            << c.what << ": the journal is kept aside as it was";
        EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(RecordFile())->count, 11)
            << c.what << ": the entries kept were folded into the record";
    }
}

TEST_F(RecordJournalTest, AJournalThatIsNoRegularFileIsNotReadNorFollowed) {
    record->count = 7;
    Save();
    const std::string journal = *ReadText(JournalFile());
    const std::filesystem::path outside = temp.path() / "outside";
    WriteText(outside, journal);
    std::filesystem::remove(JournalFile());
    std::filesystem::create_symlink(outside, JournalFile());
    // The 7 is in the journal alone and the record file still says 1, so reading through the link
    // would give 7.
    EXPECT_EQ(Restart()->count, 1) << "a link is not followed";
    EXPECT_EQ(ReadText(outside), journal) << "nor written through";

    // The name must be free, as mkfifo fails on an existing path. Opening a FIFO to read normally
    // waits for a writer, so a plain open would hang the test here.
    std::filesystem::remove(JournalFile());
    ASSERT_EQ(::mkfifo(JournalFile().c_str(), 0600), 0);
    EXPECT_EQ(Restart()->count, 1) << "a FIFO neither blocks the load nor is read";
}

TEST_F(RecordJournalTest, ARecordFromBeforeJournalsLoadsUnchangedAndItsFirstSaveStartsOne) {
    std::filesystem::remove(JournalFile());
    const SampleRecord old = FilledRecord("written by an older version", 40);
    // WriteRecordJson writes the record without a checksum, and with the journal removed the load
    // has the record file alone to go by.
    WriteText(RecordFile(), Engine::WriteRecordJson(old, 2));
    const std::shared_ptr<SampleRecord> read = Restart();
    EXPECT_EQ(*read, old);
    read->count = 41;
    SaveManager::SaveObjet(read, kFile, 0);
    EXPECT_EQ(ReadRecordFromDisk<SampleRecord>(RecordFile())->count, 41) << "the first save folds";
    EXPECT_TRUE(std::filesystem::exists(JournalFile()));
    EXPECT_EQ(*Restart(), *read);
}

TEST_F(RecordJournalTest, JournalFilesAreTheOwnersAlone) {
    record->count = 9;
    Save();
    // The mode is read after a fold, so it is that of the journal the fold left behind.
    SaveManager::FoldJournal(kFile, 0);
    struct stat status {};
    ASSERT_EQ(::stat(JournalFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

} // namespace
