#pragma once
#include "engine/core/Log.h"
#include "engine/reflect/SavedRecord.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/storage/AtomicFile.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/JournaledRecords.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/RecordFile.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveSlot.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace CorvoStudio::Frame::_03_System {

// Thrown by every slot operation given a slot number that no slot has. Nothing has changed then.
class SaveIdNotFoundError : public std::runtime_error {
public:
    SaveIdNotFoundError() : std::runtime_error("CorvoFramewokr: SaveID 存档不存在") {}
};

// A record the save store can keep: reflected fields, a type name, and a parameterless constructor.
template <class T>
concept SaveRecord = Engine::Reflected<T> && std::is_default_constructible_v<T> && requires {
    T::kTypeName;
};

// The storage service: numbered save slots, record files in slot folders or in the settings
// folder, and a wrapper over the key-value store. Static only; it sets itself up on first use.
//
// Files hold one record as JSON naming its type and every field, replaced atomically with the
// previous good copy kept as "<name>.prev". A file that cannot be read is set aside as
// "<name>.damaged-N" (never deleted); a load then falls back to the previous copy, else reads as
// none. A damaged or missing "SlotManagerData" is rebuilt from the slot folders on disk, numbering
// new slots above every folder found.
//
// Slot records pass through a cache: every load of a cached file hands out the same object that
// was last saved to or loaded from it. Settings records are read anew on every load.
class SaveManager {
public:
    // The slot list and the next slot number, kept in "saveData"/"SlotManagerData".
    struct SaveSlotManagerData {
        static constexpr std::string_view kTypeName = "SaveSlotManagerData";

        // The number the next created slot gets; only ever grows.
        int32_t currID = 0;
        // Every live slot, in creation order.
        std::vector<SaveSlot> SaveSlotList;

        static void Reflect(Engine::TypeBuilder<SaveSlotManagerData>& type) {
            type.Field("currID", &SaveSlotManagerData::currID)
                .Field("SaveSlotList", &SaveSlotManagerData::SaveSlotList);
        }

        friend bool operator==(const SaveSlotManagerData&, const SaveSlotManagerData&) = default;
    };

    static constexpr std::string_view saveDirName = "saveData";
    static constexpr std::string_view settingDirName = "settingData";
    static constexpr std::string_view slotManagerFileName = "SlotManagerData";
    // The key-value store's database, in the data folder.
    static constexpr std::string_view keyValueFileName = "prefs.sqlite";

    // One player action, one durable write. While a SaveBatch is alive, SaveObjet updates the
    // cache at once (every holder sees the change) but defers the file; when the outermost batch
    // ends, each record saved inside it is written once, atomically, and the slot list once. A
    // kill at any instant then leaves each file as it was before the action or as it is after
    // it, never half of it. Open one around every action that changes several fields, and make
    // the changes and saves as usual inside it:
    //
    //     SaveManager::SaveBatch oneWrite;
    //     HexController::Instance()->ChangeTileNum(-1); // saves the record: deferred
    //     ...                                           // more saves: deferred
    //     // oneWrite ends: the record reaches the disk once, with every change
    //
    // Batches nest; only the outermost one writes. Main thread only, like the rest of the store.
    class SaveBatch {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
    };

    SaveManager() = delete;

    // Runs write once the records saved in the open SaveBatch are on disk (at once outside a
    // batch): a write to another store that must never land before the record does.
    static void AfterRecordsWritten(std::function<void()> write);

    // Slots. Pointers and references into the slot list last until the next slot creation or deletion.

    // The live slot list itself.
    static std::vector<SaveSlot>& GetAllSaveSlots();
    // Newest slot first.
    static std::vector<SaveSlot> GetAllSaveSlotsByCreateTime();
    // Latest save first.
    static std::vector<SaveSlot> GetAllSaveSlotsByUpdateTime();
    // Ordered by orderFunc's key, ascending or descending; slots with equal keys keep creation order.
    template <class Key>
    static std::vector<SaveSlot> GetAllSaveItem(const std::function<Key(const SaveSlot&)>& orderFunc,
                                                bool isDescending = false);
    // The first slot with that number, or null.
    static SaveSlot* GetSaveSlot(int32_t id);
    // A new slot numbered currID; its folder is made by its first save or load.
    static SaveSlot CreateSaveSlot();
    // The slot with that number: the listed one, or a new one when no slot has it (a game's own
    // slot after its list lost it). The next number handed out stays above it.
    static SaveSlot CreateSaveSlot(int32_t saveID);
    // Deletes the slot's folder, its list entry and its cached records.
    static void DeleteSaveSlot(int32_t saveID);
    static void DeleteSaveSlot(const SaveSlot& saveSlot);

    // Slot records. These throw SaveIdNotFoundError for a slot number that no slot has.

    // Writes the record to the slot's file, stamps the slot's time and caches the object.
    template <SaveRecord T>
    static void SaveObjet(const std::shared_ptr<T>& saveObject, std::string_view saveFileName,
                          int32_t saveID);
    template <SaveRecord T>
    static void SaveObjet(const std::shared_ptr<T>& saveObject, std::string_view saveFileName,
                          const SaveSlot& saveSlot) {
        SaveObjet(saveObject, saveFileName, saveSlot.saveID);
    }
    // File named after the record's type.
    template <SaveRecord T> static void SaveObjet(const std::shared_ptr<T>& saveObject, int32_t saveID) {
        SaveObjet(saveObject, T::kTypeName, saveID);
    }
    template <SaveRecord T>
    static void SaveObjet(const std::shared_ptr<T>& saveObject, const SaveSlot& saveSlot) {
        SaveObjet(saveObject, T::kTypeName, saveSlot.saveID);
    }

    // The cached object when there is one of type T, else the file's record (now cached), else null.
    template <SaveRecord T>
    static std::shared_ptr<T> LoadObject(std::string_view saveFileName, int32_t saveID);
    template <SaveRecord T>
    static std::shared_ptr<T> LoadObject(std::string_view saveFileName, const SaveSlot& saveSlot) {
        return LoadObject<T>(saveFileName, saveSlot.saveID);
    }
    template <SaveRecord T> static std::shared_ptr<T> LoadObject(int32_t saveID) {
        return LoadObject<T>(T::kTypeName, saveID);
    }

    // Settings records, in "settingData"; never cached, so each load is a fresh copy.
    template <SaveRecord T> static void SaveSetting(const T& saveObject, std::string_view fileName) {
        SaveFile(saveObject, SettingDirPath() / fileName);
    }
    template <SaveRecord T> static void SaveSetting(const T& saveObject) {
        SaveSetting(saveObject, T::kTypeName);
    }
    template <SaveRecord T> static std::optional<T> LoadSetting(std::string_view fileName) {
        return LoadFile<T>(SettingDirPath() / fileName);
    }
    template <SaveRecord T> static std::optional<T> LoadSetting() { return LoadSetting<T>(T::kTypeName); }

    // Slot files of this name are kept with an append-only journal (JournaledRecords.h): a save
    // appends what changed, with one fsync, instead of rewriting the file; the slot list is
    // then written at the journal's folds only. A load applies the journal.
    static void KeepJournal(std::string_view saveFileName) { JournaledRecords::Keep(saveFileName); }
    // Rewrites the slot file from its record and journal, and starts the journal again, when
    // it holds entries (leaving play, quitting).
    static void FoldJournal(std::string_view saveFileName, int32_t saveID);
    // What the next start would load from the slot file at path, journal included, read without
    // changing any file; nullopt when the file holds no record.
    template <SaveRecord T> static std::optional<T> ReadFromDisk(const std::filesystem::path& path);

    // The key-value store: a key never set reads as "", 0 or 0.0. Entries persist by themselves.
    static std::string GetString(std::string_view strKey);
    static int32_t GetInt(std::string_view strKey);
    static float GetFloat(std::string_view strKey);
    static void SetString(std::string_view strKey, std::string_view strValue);
    static void SetInt(std::string_view strKey, int32_t intValue);
    static void SetFloat(std::string_view strKey, float floatValue);
    // The same reads, but nullopt when the store cannot be read now and this run has not read
    // or written the key: a failed read is not an absent key.
    static std::optional<std::string> TryGetString(std::string_view strKey);
    static std::optional<int32_t> TryGetInt(std::string_view strKey);

    // The slot's folder: created when missing and createDir is set, else nullopt when missing.
    // Throws SaveIdNotFoundError for a slot number that no slot has.
    static std::optional<std::filesystem::path> GetSavePath(int32_t saveID, bool createDir);
    // Full paths of "saveData" and "settingData" under the data folder.
    static const std::filesystem::path& SaveDirPath();
    static const std::filesystem::path& SettingDirPath();

    // Tests only: forgets all in-memory state (slot record, cache, open key-value store) so that
    // the next operation sets up afresh from Engine::DataFolder::Root().
    static void ResetStateForTests();

private:
    // Writes the in-memory slot record to "SlotManagerData".
    static void UpdateSlotManagerData();

    static void SetCache(int32_t saveID, std::string_view fileName, std::type_index type,
                         std::shared_ptr<void> saveObject);
    // The cached object if it is of that type, else null.
    static std::shared_ptr<void> GetCache(int32_t saveID, std::string_view fileName, std::type_index type);
    static void RemoveCache(int32_t saveID);
    // Sets the slot's time to now and writes the slot record.
    static void StampSlot(int32_t saveID);

    // Inside a SaveBatch: remembers that the slot's file must be written from the cached record
    // when the batch ends (once, however often it is saved). False outside a batch.
    static bool DeferWrite(int32_t saveID, std::string_view fileName, std::filesystem::path path,
                           std::function<std::string()> serialise, std::function<Engine::Json()> tree = {});
    // A save of a journaled file: an entry or a fold, the slot's time stamped.
    static void WriteJournaled(int32_t saveID, std::string_view fileName, const std::filesystem::path& path,
                               Engine::Json tree);
    template <SaveRecord T> static Engine::Json TreeOf(const T& record) {
        Engine::CodecContext context;
        return Engine::FieldCodec<T>::Write(record, context);
    }
    template <SaveRecord T> static bool ReadTree(const Engine::Json& tree, T& record) {
        Engine::CodecContext context;
        std::vector<std::string> damage;
        context.damage = &damage;
        T read{};
        if (!Engine::FieldCodec<T>::Read(tree, read, context) || !damage.empty()) return false;
        record = std::move(read);
        return true;
    }
    // The record as loaded, with its journal applied.
    template <SaveRecord T>
    static void ReplayJournal(T& record, int32_t saveID, std::string_view fileName, const std::filesystem::path& path) {
        Engine::Json tree = TreeOf(record);
        // Sound when the record holds every value as the entries wrote it: a value it cannot
        // hold (a word for a number, one out of its type's range) reads back otherwise.
        const auto reads = [](const Engine::Json& json) {
            T probe;
            if (!ReadTree(json, probe) || TreeOf(probe) != json) return false;
            std::vector<std::string> damage;
            if constexpr (requires { T::FindDamage(probe, damage); }) T::FindDamage(probe, damage);
            return damage.empty();
        };
        if (JournaledRecords::Replay(saveID, fileName, path, tree, reads)) ReadTree(tree, record);
    }
    // Writes what the batch deferred: every file, then the slot list once.
    static void WriteDeferred();

    template <SaveRecord T> static void SaveFile(const T& saveObject, const std::filesystem::path& path) {
        WriteRecordFile(path, Engine::WriteSavedRecord(saveObject));
    }
    // The file's record, or its previous copy's; a copy with flaws only when no sound one is
    // left, then written back repaired. A record type may add checks of its own values with a
    // static FindDamage(T&, std::vector<std::string>&) that notes each flaw and repairs it.
    template <SaveRecord T> static std::optional<T> LoadFile(const std::filesystem::path& path) {
        std::optional<T> copies[2];
        const auto parse = [&copies](std::string_view text, RecordCopy copy, std::vector<std::string>& damage,
                                     std::string& error) {
            T record;
            if (!Engine::ReadSavedRecord(text, record, damage, error)) return false;
            if constexpr (requires { T::FindDamage(record, damage); }) T::FindDamage(record, damage);
            copies[static_cast<int>(copy)] = std::move(record);
            return true;
        };
        const std::optional<RecordCopy> chosen = ReadRecordFileOrPrevious(path, parse);
        if (!chosen) return std::nullopt;
        std::optional<T>& loaded = copies[static_cast<int>(*chosen)];
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) SaveFile(*loaded, path);
        return std::move(loaded);
    }
};

template <class Key>
std::vector<SaveSlot> SaveManager::GetAllSaveItem(const std::function<Key(const SaveSlot&)>& orderFunc,
                                                  bool isDescending) {
    std::vector<SaveSlot> slots = GetAllSaveSlots();
    std::stable_sort(slots.begin(), slots.end(), [&](const SaveSlot& a, const SaveSlot& b) {
        return isDescending ? orderFunc(b) < orderFunc(a) : orderFunc(a) < orderFunc(b);
    });
    return slots;
}

template <SaveRecord T>
void SaveManager::SaveObjet(const std::shared_ptr<T>& saveObject, std::string_view saveFileName,
                            int32_t saveID) {
    const std::filesystem::path folder = *GetSavePath(saveID, true);
    if (!saveObject) {
        Engine::Log::Error("CorvoFramework: no record given to save as " + std::string(saveFileName));
        return;
    }
    SetCache(saveID, saveFileName, typeid(T), saveObject);
    if (JournaledRecords::IsKept(saveFileName)) {
        const auto tree = [saveObject] { return TreeOf(*saveObject); };
        if (DeferWrite(saveID, saveFileName, folder / saveFileName, {}, tree)) return;
        WriteJournaled(saveID, saveFileName, folder / saveFileName, tree());
        return;
    }
    const auto serialise = [saveObject] { return Engine::WriteSavedRecord(*saveObject); };
    if (DeferWrite(saveID, saveFileName, folder / saveFileName, serialise)) return;
    WriteRecordFile(folder / saveFileName, serialise());
    StampSlot(saveID);
}

template <SaveRecord T>
std::shared_ptr<T> SaveManager::LoadObject(std::string_view saveFileName, int32_t saveID) {
    if (auto cached = GetCache(saveID, saveFileName, typeid(T))) return std::static_pointer_cast<T>(cached);
    const std::filesystem::path folder = *GetSavePath(saveID, true);
    std::shared_ptr<T> loaded;
    if (std::optional<T> record = LoadFile<T>(folder / saveFileName)) {
        if (JournaledRecords::IsKept(saveFileName)) ReplayJournal(*record, saveID, saveFileName, folder / saveFileName);
        loaded = std::make_shared<T>(std::move(*record));
    }
    SetCache(saveID, saveFileName, typeid(T), loaded);
    return loaded;
}

template <SaveRecord T> std::optional<T> SaveManager::ReadFromDisk(const std::filesystem::path& path) {
    const std::optional<std::string> text = Engine::ReadFile(path);
    if (!text) return std::nullopt;
    T record;
    std::vector<std::string> damage;
    std::string error;
    if (!Engine::ReadSavedRecord(*text, record, damage, error)) return std::nullopt;
    if (JournaledRecords::IsKept(path.filename().string()))
        ReadTree(JournaledRecords::PeekReplay(path, *text, TreeOf(record)), record);
    return record;
}

} // namespace CorvoStudio::Frame::_03_System
