/*
 * Keeps numbered save slots on disk, each with a folder for its record files, together with the
 * list of slots, a cache of loaded records and a key-value store. All of it hangs on one
 * SaveState, which SetUpState fills on first use. While a SaveBatch is open, DeferWrite queues the
 * files, and WriteDeferred writes them when the outermost batch ends. The slot list is written
 * again after whole-file writes and folds, so that its times follow the records. The state is
 * shared without a lock, so calls from different threads must not overlap.
 */
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SlotFolderScan.h"

#include <map>
#include <set>
#include <system_error>

namespace CorvoStudio::Frame::_03_System {

namespace {

struct CachedRecord {
    // GetCache compares this before it hands out the untyped pointer, so a caller that casts the
    // result gets the type it asked for.
    std::type_index type = typeid(void);
    std::shared_ptr<void> record; // null: the file held no record when last loaded
};

// A file a SaveBatch will write when it ends.
struct DeferredWrite {
    int32_t saveID = 0;
    std::string fileName;
    std::filesystem::path path;
    // Called when the batch ends, so a file saved ten times inside a batch is turned into text
    // once.
    std::function<std::string()> serialise;
    std::function<Engine::Json()> tree; // set for a journaled file
};

struct SaveState {
    bool isSetUp = false;
    std::filesystem::path saveDirPath;
    std::filesystem::path settingDirPath;
    SaveManager::SaveSlotManagerData saveSlotManagerData;
    // The transparent comparison lets GetCache look a file name up by string_view without building
    // a string.
    std::map<int32_t, std::map<std::string, CachedRecord, std::less<>>> cacheDic;
    Engine::KeyValueStore keyValueStore;
    // Opening is tried once per set-up: a store that cannot be had is said once, not at every access.
    bool keyValueTried = false;
    // How many SaveBatch objects are alive. Nested ones only raise and lower it; the files are
    // written when it is back at 0.
    int batchDepth = 0;
    // In the order of each file's first save inside the batch.
    std::vector<DeferredWrite> deferred;
    // Run once the deferred files are written.
    std::vector<std::function<void()>> afterWrites;
};

// Built on the first call, so it is ready whenever it is asked for. It touches no disk, unlike
// SetUpState, so ResetStateForTests can use it without starting a set-up.
SaveState& State() {
    static SaveState state;
    return state;
}

// A folder of the store, private to the user. One that is a symbolic link is never used: the
// game's files would go wherever it points. It is set aside and a real folder made in its place.
void CreateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_symlink(folder, error)) {
        // The link itself is renamed and its target left alone; the name is then free for the real
        // folder made below.
        const std::optional<std::filesystem::path> aside = SetAsideDamagedFile(folder);
        Engine::Log::Error("CorvoFramework: " + folder.string() + " is a symbolic link; it is not followed" +
                           (aside ? " and is set aside as " + aside->filename().string() : ""));
    }
    const Engine::FileResult made = Engine::CreatePrivateFolder(folder);
    if (!made) Engine::Log::Error("CorvoFramework: cannot create " + folder.string() + ": " + made.error);
}

SaveManager::SaveSlotManagerData RebuildFromFolders(const std::vector<SlotFolder>& folders) {
    SaveManager::SaveSlotManagerData rebuilt;
    for (const SlotFolder& folder : folders) {
        rebuilt.SaveSlotList.emplace_back(folder.saveID, folder.lastWriteTime);
        // Keeps the next number above every folder found: folders 0, 2 and 5 give at least 6.
        rebuilt.currID = std::max(rebuilt.currID, folder.saveID + 1);
    }
    return rebuilt;
}

// Why a slot list that reads cannot be trusted, or "" when it can: a slot folder it leaves out
// (that slot's records could never be reached again), a number listed twice or below 0, or a
// next number that is not above every slot.
std::string SlotListProblem(const SaveManager::SaveSlotManagerData& list, const std::vector<SlotFolder>& folders) {
    std::set<int32_t> listed;
    for (const SaveSlot& slot : list.SaveSlotList) {
        if (slot.saveID < 0) return "lists the slot number " + std::to_string(slot.saveID);
        if (!listed.insert(slot.saveID).second) return "lists slot " + std::to_string(slot.saveID) + " twice";
        // The next number must be above every listed one. With currID 4, a listed slot 4 is
        // refused, because CreateSaveSlot would give 4 to a second slot.
        if (slot.saveID >= list.currID) return "hands out slot number " + std::to_string(list.currID) + " again";
    }
    // Only a folder that the list lacks counts as a problem. A listed slot without a folder
    // passes, because CreateSaveSlot makes none; GetSavePath does so on request.
    for (const SlotFolder& folder : folders) {
        if (!listed.contains(folder.saveID)) return "leaves out the slot folder " + std::to_string(folder.saveID);
        if (folder.saveID >= list.currID) return "hands out slot number " + std::to_string(list.currID) + " again";
    }
    return {};
}

// Loads the slot record. A missing, damaged or untrustworthy one is rebuilt from the slot
// folders on disk, so that no slot with data is forgotten and no folder's number is handed out
// again; a damaged or untrustworthy file is set aside first.
void InitSaveSlotManagerData(SaveState& state) {
    const std::filesystem::path path = state.saveDirPath / SaveManager::slotManagerFileName;
    // The previous copy is not consulted: a list from before the last change could lack a newer
    // slot, while the folders on disk show it.
    const RecordFileState read = ReadRecordFile(path, [&state](std::string_view text, RecordCopy,
                                                               std::vector<std::string>& damage, std::string& error) {
        return Engine::ReadSavedRecord(text, state.saveSlotManagerData, damage, error);
    });
    const std::vector<SlotFolder> folders = ScanSlotFolders(state.saveDirPath);
    if (read == RecordFileState::Loaded) {
        const std::string problem = SlotListProblem(state.saveSlotManagerData, folders);
        if (problem.empty()) return;
        const std::optional<std::filesystem::path> aside = SetAsideDamagedFile(path);
        Engine::Log::Error("CorvoFramework: " + path.string() + " " + problem +
                           (aside ? "; set aside as " + aside->filename().string() : "; it could not be set aside"));
    }
    // Replaces the whole list, including whatever a flawed read left in it. The times now come
    // from the folders, and a slot that never got a folder drops out.
    state.saveSlotManagerData = RebuildFromFolders(folders);
    const std::string rebuilt = "rebuilt the slot list from " + std::to_string(folders.size()) + " slot folders";
    // On a first start there is neither a file nor a folder, so an empty list is written without a
    // word in the log.
    if (read != RecordFileState::Missing) {
        Engine::Log::Error("CorvoFramework: " + rebuilt);
    } else if (!folders.empty()) {
        Engine::Log::Warning("CorvoFramework: " + path.string() + " is missing; " + rebuilt);
    }
    WriteRecordFile(path, Engine::WriteSavedRecord(state.saveSlotManagerData));
}

SaveState& SetUpState() {
    SaveState& state = State();
    if (state.isSetUp) return state;
    // Set before the work, so the set-up runs once even when a step of it fails; later calls go on
    // with what there is.
    state.isSetUp = true;
    const std::filesystem::path root = Engine::DataFolder::Root();
    state.saveDirPath = root / SaveManager::saveDirName;
    state.settingDirPath = root / SaveManager::settingDirName;
    // The folders come before the slot list, which is read from the save folder, checked against
    // its contents and possibly written back there.
    CreateFolder(state.saveDirPath);
    CreateFolder(state.settingDirPath);
    InitSaveSlotManagerData(state);
    return state;
}

// The store, opened on first use.
Engine::KeyValueStore& Store() {
    SaveState& state = SetUpState();
    if (!state.keyValueTried) {
        state.keyValueTried = true;
        // No slot number goes into this path: the values are shared by all slots and outlive a
        // deleted one.
        state.keyValueStore.Open(Engine::DataFolder::Root() / SaveManager::keyValueFileName);
    }
    return state.keyValueStore;
}

} // namespace

// Hands out the live list. A change made through the reference reaches the disk with the next
// UpdateSlotManagerData, and creating or deleting a slot can invalidate references into it.
std::vector<SaveSlot>& SaveManager::GetAllSaveSlots() {
    return SetUpState().saveSlotManagerData.SaveSlotList;
}

std::vector<SaveSlot> SaveManager::GetAllSaveSlotsByCreateTime() {
    const std::vector<SaveSlot>& slots = GetAllSaveSlots();
    // No times are compared: new slots are appended, so reading backwards gives the newest first.
    // After a rebuild the order is that of the folder scan.
    return {slots.rbegin(), slots.rend()};
}

std::vector<SaveSlot> SaveManager::GetAllSaveSlotsByUpdateTime() {
    std::vector<SaveSlot> slots = GetAllSaveSlots();
    // Sorts a copy, because GetAllSaveSlotsByCreateTime depends on the order of the list itself.
    // Slots with equal times keep their list order.
    std::stable_sort(slots.begin(), slots.end(), [](const SaveSlot& x, const SaveSlot& y) {
        return OrderbyUpdateTimeComparer::Compare(x, y) < 0;
    });
    return slots;
}

// The pointer leads into the vector, so use it before a slot is added or removed.
SaveSlot* SaveManager::GetSaveSlot(int32_t id) {
    for (SaveSlot& slot : GetAllSaveSlots())
        if (slot.saveID == id) return &slot;
    return nullptr;
}

SaveSlot SaveManager::CreateSaveSlot() {
    SaveSlotManagerData& data = SetUpState().saveSlotManagerData;
    const SaveSlot slot(data.currID, Engine::Clock::Now());
    data.SaveSlotList.push_back(slot);
    // Raised before the list is written, so the slot and the next free number reach the disk
    // together.
    ++data.currID;
    UpdateSlotManagerData();
    return slot;
}

SaveSlot SaveManager::CreateSaveSlot(int32_t saveID) {
    // A slot that is already listed is returned as it is: its time stays and nothing is written.
    if (const SaveSlot* listed = GetSaveSlot(saveID)) return *listed;
    SaveSlotManagerData& data = SetUpState().saveSlotManagerData;
    const SaveSlot slot(saveID, Engine::Clock::Now());
    data.SaveSlotList.push_back(slot);
    // The counter only ever goes up here: from 3, creating slot 7 makes it 8, while creating slot
    // 1 leaves it at 3.
    data.currID = std::max(data.currID, saveID + 1);
    UpdateSlotManagerData();
    return slot;
}

void SaveManager::DeleteSaveSlot(int32_t saveID) {
    // Must come while the slot is still listed, because GetSavePath throws for a number that is
    // not. Deleting an unknown slot therefore ends in SaveIdNotFoundError before anything is
    // changed.
    if (const std::optional<std::filesystem::path> folder = GetSavePath(saveID, false)) {
        std::error_code error;
        std::filesystem::remove_all(*folder, error);
        if (error)
            Engine::Log::Error("CorvoFramework: cannot delete " + folder->string() + ": " + error.message());
    }
    std::vector<SaveSlot>& slots = GetAllSaveSlots();
    const auto found = std::find_if(slots.begin(), slots.end(),
                                    [saveID](const SaveSlot& slot) { return slot.saveID == saveID; });
    if (found != slots.end()) slots.erase(found);
    // Also drops the slot's queued writes and remembered journals, so a later slot with the same
    // number does not inherit them.
    RemoveCache(saveID);
    UpdateSlotManagerData();
}

// Slots are values here, so "that slot" is the one with its number.
void SaveManager::DeleteSaveSlot(const SaveSlot& saveSlot) {
    DeleteSaveSlot(saveSlot.saveID);
}

std::string SaveManager::GetString(std::string_view strKey) {
    return Store().GetString(strKey);
}
int32_t SaveManager::GetInt(std::string_view strKey) {
    return Store().GetInt(strKey);
}
std::optional<std::string> SaveManager::TryGetString(std::string_view strKey) {
    return Store().ReadString(strKey);
}
std::optional<int32_t> SaveManager::TryGetInt(std::string_view strKey) {
    return Store().ReadInt(strKey);
}
float SaveManager::GetFloat(std::string_view strKey) {
    return Store().GetFloat(strKey);
}
// Goes to the store at once, even inside a SaveBatch. A value that must not get ahead of the
// batch's records can be set from a call given to AfterRecordsWritten.
void SaveManager::SetString(std::string_view strKey, std::string_view strValue) {
    Store().SetString(strKey, strValue);
}
void SaveManager::SetInt(std::string_view strKey, int32_t intValue) {
    Store().SetInt(strKey, intValue);
}
void SaveManager::SetFloat(std::string_view strKey, float floatValue) {
    Store().SetFloat(strKey, floatValue);
}

std::optional<std::filesystem::path> SaveManager::GetSavePath(int32_t saveID, bool createDir) {
    if (!GetSaveSlot(saveID)) throw SaveIdNotFoundError();
    std::filesystem::path folder = SaveDirPath() / std::to_string(saveID);
    std::error_code error;
    // Looks at the entry itself, so a link to a folder does not pass the is_directory test below.
    const std::filesystem::file_status status = std::filesystem::symlink_status(folder, error);
    if (std::filesystem::is_directory(status)) return folder;
    // A link is not the slot's folder, wherever it points.
    if (std::filesystem::is_symlink(status)) {
        // Done even when createDir is false, so after a link the caller gets the path back and not
        // nullopt.
        CreateFolder(folder);
        return folder;
    }
    // DeleteSaveSlot and FoldJournal pass false, so that asking about a slot with nothing on disk
    // does not make a folder for it.
    if (!createDir) return std::nullopt;
    CreateFolder(folder);
    return folder;
}

const std::filesystem::path& SaveManager::SaveDirPath() {
    return SetUpState().saveDirPath;
}
const std::filesystem::path& SaveManager::SettingDirPath() {
    return SetUpState().settingDirPath;
}

SaveManager::SaveBatch::SaveBatch() {
    // Runs the set-up before counting, so the destructor can work on State() directly.
    ++SetUpState().batchDepth;
}

SaveManager::SaveBatch::~SaveBatch() {
    SaveState& state = State();
    // The depth is already 0 while the queue is written, so DeferWrite answers false to a save
    // made by one of the calls run then, and nothing new is queued.
    if (--state.batchDepth == 0) WriteDeferred();
}

bool SaveManager::DeferWrite(int32_t saveID, std::string_view fileName, std::filesystem::path path,
                             std::function<std::string()> serialise, std::function<Engine::Json()> tree) {
    SaveState& state = SetUpState();
    // False leaves the write to the caller; true means it has been queued and must not be done
    // now.
    if (state.batchDepth == 0) return false;
    const auto same = [&](const DeferredWrite& write) {
        return write.saveID == saveID && write.fileName == fileName;
    };
    const auto found = std::find_if(state.deferred.begin(), state.deferred.end(), same);
    // A repeated save replaces the request but keeps its place: saving A, B and A again writes A
    // once, in its latest form, and then B.
    if (found != state.deferred.end()) {
        found->path = std::move(path);
        found->serialise = std::move(serialise);
        found->tree = std::move(tree);
    } else {
        state.deferred.push_back({saveID, std::string(fileName), std::move(path), std::move(serialise), std::move(tree)});
    }
    return true;
}

void SaveManager::WriteDeferred() {
    SaveState& state = State();
    // Both queues are emptied before anything runs, so a write or call that adds to them cannot
    // disturb the loops below. The clear is needed because a moved-from vector is not guaranteed
    // to be empty.
    std::vector<DeferredWrite> writes = std::move(state.deferred);
    state.deferred.clear();
    std::vector<std::function<void()>> afterWrites = std::move(state.afterWrites);
    state.afterWrites.clear();
    bool slotListChanged = false;
    for (const DeferredWrite& write : writes) {
        if (write.tree) {
            // Stamps the slot and, after a fold, writes the slot list itself, so the steps for
            // whole files are skipped.
            WriteJournaled(write.saveID, write.fileName, write.path, write.tree());
            continue;
        }
        WriteRecordFile(write.path, write.serialise());
        if (SaveSlot* slot = GetSaveSlot(write.saveID)) slot->UpdateTime(Engine::Clock::Now());
        slotListChanged = true;
    }
    // Once for all the whole files: five of them cost five record writes and one list write.
    if (slotListChanged) UpdateSlotManagerData();
    // Last of all, so that what these calls store does not reach the disk before the records and
    // the slot list.
    for (const auto& write : afterWrites) write();
}

void SaveManager::AfterRecordsWritten(std::function<void()> write) {
    SaveState& state = SetUpState();
    // Without an open batch no record is waiting in the queue, so there is nothing to wait for.
    if (state.batchDepth > 0) state.afterWrites.push_back(std::move(write));
    else write();
}

// An entry stamps the slot's time in memory only; the slot list reaches the disk with the
// folds, so that one save is one fsync.
void SaveManager::WriteJournaled(int32_t saveID, std::string_view fileName, const std::filesystem::path& path,
                                 Engine::Json tree) {
    const JournaledRecords::Written written = JournaledRecords::Save(saveID, fileName, path, std::move(tree));
    // The slot's time moves only when a change was stored; saving an unchanged record, or failing
    // to save, leaves it.
    if (written == JournaledRecords::Written::Nothing || written == JournaledRecords::Written::Failed) return;
    if (SaveSlot* slot = GetSaveSlot(saveID)) slot->UpdateTime(Engine::Clock::Now());
    if (written == JournaledRecords::Written::Folded) UpdateSlotManagerData();
}

void SaveManager::FoldJournal(std::string_view saveFileName, int32_t saveID) {
    const std::optional<std::filesystem::path> folder = GetSavePath(saveID, false);
    if (!folder) return;
    // No time is stamped, because a fold changes no content. The list is still written, to bring
    // to disk the times that appended entries left in memory.
    if (JournaledRecords::Fold(saveID, saveFileName, *folder / saveFileName) == JournaledRecords::Written::Folded)
        UpdateSlotManagerData();
}

// Queued writes are dropped, not carried out. With isSetUp false the next access asks for the data
// folder again and reads the slot list from disk, as a new start does.
void SaveManager::ResetStateForTests() {
    SaveState& state = State();
    state.batchDepth = 0;
    state.deferred.clear();
    state.afterWrites.clear();
    state.keyValueStore.Close();
    state.keyValueTried = false;
    state.isSetUp = false;
    state.saveDirPath.clear();
    state.settingDirPath.clear();
    state.saveSlotManagerData = {};
    state.cacheDic.clear();
    JournaledRecords::ForgetAll();
}

void SaveManager::UpdateSlotManagerData() {
    SaveState& state = SetUpState();
    // Writes the whole list as it stands in memory, which also stores any times stamped since the
    // last write.
    WriteRecordFile(state.saveDirPath / slotManagerFileName,
                    Engine::WriteSavedRecord(state.saveSlotManagerData));
}

void SaveManager::SetCache(int32_t saveID, std::string_view fileName, std::type_index type,
                           std::shared_ptr<void> saveObject) {
    // Replaces the type along with the record, so a name holds one entry at a time. A null record
    // is stored as well and marks a file that held none.
    SetUpState().cacheDic[saveID].insert_or_assign(std::string(fileName),
                                                   CachedRecord{type, std::move(saveObject)});
}

std::shared_ptr<void> SaveManager::GetCache(int32_t saveID, std::string_view fileName, std::type_index type) {
    auto& cacheDic = SetUpState().cacheDic;
    const auto slot = cacheDic.find(saveID);
    if (slot == cacheDic.end()) return nullptr;
    const auto entry = slot->second.find(fileName);
    // An entry of another type counts as not cached. The null returned here looks the same as a
    // cached null record, so the result alone does not tell the two apart.
    if (entry == slot->second.end() || entry->second.type != type) return nullptr;
    return entry->second.record;
}

void SaveManager::RemoveCache(int32_t saveID) {
    SaveState& state = SetUpState();
    state.cacheDic.erase(saveID);
    // The remembered state has to go with the files: a later save would otherwise be compared with
    // a record that is no longer there.
    JournaledRecords::Forget(saveID);
    // A deleted slot's records are not written back by a batch still open.
    std::erase_if(state.deferred, [saveID](const DeferredWrite& write) { return write.saveID == saveID; });
}

void SaveManager::StampSlot(int32_t saveID) {
    // Unlike an appended journal entry, which leaves the new time in memory, this puts it on disk
    // at once.
    if (SaveSlot* slot = GetSaveSlot(saveID)) slot->UpdateTime(Engine::Clock::Now());
    UpdateSlotManagerData();
}

} // namespace CorvoStudio::Frame::_03_System
