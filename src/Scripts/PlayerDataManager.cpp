/*
 * Loads, creates and saves the player record and the settings through SaveManager, and leads the
 * player through login at the start. Awake makes sure the save slot exists before Start reads from
 * it. A change to the record goes through GetPlayerData, an edit and SavePlayerData, as
 * AddDebugDateCount does it. If the slot turns out to be missing, a record held in memory serves
 * for the rest of the run, and saving and folding it do nothing.
 */
#include "src/Scripts/PlayerDataManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/Manager/HexMapManager.h"
#include "src/Scripts/PlayerDataChecks.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <algorithm>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::SDKManager;
using CorvoStudio::Frame::_02_Manager::UIManager;
using CorvoStudio::Frame::_03_System::SaveManager;

namespace {

// May return null, after logging it, so each caller tests the result and goes without the SDKs.
SDKManager* SdkManagerOrReport() {
    SDKManager* sdk = SDKManager::Instance();
    if (!sdk) Engine::Log::Error("PlayerDataManager: no SDKManager; the SDKs are not reached");
    return sdk;
}

} // namespace

void PlayerDataManager::Awake() {
    SingletonMono<PlayerDataManager>::Awake();
    // Each action writes what it changed to the record's journal; the record is rewritten at
    // the journal's folds.
    SaveManager::KeepJournal(ProjectConst::SaveObjectFileName);
    // Comes after KeepJournal because it may already save the first record.
    CheckPlayerAndSettingData();
}

void PlayerDataManager::Start() {
    // Listening begins before the login panel or the SDKs are started below, so that a result they
    // bring about finds its handler.
    if (EventManager::Instance()) {
        subscriptions_.Listen(GameConst::LoginSuccess, Bind<&PlayerDataManager::OnLoginSuccess>(this));
        subscriptions_.Listen(GameConst::AntiAddictionFail, Bind<&PlayerDataManager::OnAntiAddictionFail>(this));
    } else {
        Engine::Log::Error("PlayerDataManager: no EventManager; login results will not reach it");
    }
    // Anything but the exact pass values counts as not passed, so the pop-up returns until both pass.
    const std::string privacy = SaveManager::GetString(GameConst::CheckPrivacyPopup);
    const std::string compliance = SaveManager::GetString(GameConst::CheckAntiAddiction);
    if (privacy != GameConst::PrivacyPopupPass || compliance != GameConst::AntiAddictionPass) {
        ShowLoginPopup();
    } else {
        InitSDK();
    }
    // These two run whether or not the login panel was opened, so the day's entry and the catch-up
    // do not wait for a login.
    InitDebugData();
    CatchUpKeyValues();
}

void PlayerDataManager::CatchUpKeyValues() {
    for (const auto& [key, count] : GetPlayerData()->keyValueCatchUp) {
        const std::optional<int32_t> stored = SaveManager::TryGetInt(key);
        // Only ever raises a value: with a count of 5, a stored 7 stays, while a stored 3 or a
        // missing key becomes 5.
        if (stored && *stored >= count) continue;
        Engine::Log::Warning("PlayerDataManager: the key-value store missed \"" + key + "\" = " + std::to_string(count) +
                             " of the last action; caught up");
        SaveManager::SetInt(key, count);
    }
}

// The handlers are bound to this object and must not be called once it is gone.
void PlayerDataManager::OnDestroy() { subscriptions_.Clear(); }

// Gives a record on each path: the one in memory, the one loaded, or a new one. Callers may use
// the result without a null test.
std::shared_ptr<PlayerData> PlayerDataManager::GetPlayerData() {
    if (unsavedRecord_) return unsavedRecord_;
    try {
        if (auto record = SaveManager::LoadObject<PlayerData>(ProjectConst::SaveObjectFileName, kPlayerSaveID)) {
            // The corrections are made in the returned record and logged, but not saved here; they
            // are written when that record is next saved.
            for (const std::string& change : ClampToValidRanges(*record)) Engine::Log::Error("PlayerDataManager: " + change);
            return record;
        }
        Engine::Log::Error("PlayerDataManager: the player record is missing or unreadable; starting a new one");
        auto fresh = std::make_shared<PlayerData>(MakeInitialPlayerData());
        // Saved at once, so that the next call can load this record instead of starting another.
        SaveManager::SaveObjet(fresh, ProjectConst::SaveObjectFileName, kPlayerSaveID);
        return fresh;
    } catch (const CorvoStudio::Frame::_03_System::SaveIdNotFoundError&) {
        // The slot list names no slot 0 and no slot 0 folder exists, so nothing of the player's
        // is on disk: play on with a new record rather than stop.
        Engine::Log::Error("PlayerDataManager: the slot list has no slot 0; this run plays a new record that is not saved");
        // From here on each call returns this same object, so progress lasts until the app ends.
        // Its being set is also what turns SavePlayerData and FoldPlayerRecord into no-ops.
        unsavedRecord_ = std::make_shared<PlayerData>(MakeInitialPlayerData());
        return unsavedRecord_;
    }
}

void PlayerDataManager::SavePlayerData(const std::shared_ptr<PlayerData>& record, bool isSaveMapData) {
    if (unsavedRecord_) return;
    // Takes the tiles from the live map, so that the board and the counts that changed with it go
    // out in one save. HexIndicatorList is not refreshed here; it is saved as the record holds it.
    if (isSaveMapData && record) {
        if (const HexMapManager* map = HexMapManager::Instance()) {
            record->MapData.HexTilePosDict = map->MapDataToJsonString();
        } else {
            Engine::Log::Warning("PlayerDataManager: no HexMapManager; the map is saved as it stands");
        }
    }
    SaveManager::SaveObjet(record, ProjectConst::SaveObjectFileName, kPlayerSaveID);
}

// The missing slot is caught here as well, because a fold may be asked for before GetPlayerData
// has found it out and set unsavedRecord_.
void PlayerDataManager::FoldPlayerRecord() {
    if (unsavedRecord_) return;
    try {
        SaveManager::FoldJournal(ProjectConst::SaveObjectFileName, kPlayerSaveID);
    } catch (const CorvoStudio::Frame::_03_System::SaveIdNotFoundError&) {
        Engine::Log::Error("PlayerDataManager: the slot list has no slot 0; the player record is not folded");
    }
}

// Returns a copy: a changed setting takes effect on disk only through SaveSetting.
SettingData PlayerDataManager::GetSettingData() {
    if (std::optional<SettingData> record =
            SaveManager::LoadSetting<SettingData>(ProjectConst::SaveSettingFileName))
        return *record;
    Engine::Log::Error("PlayerDataManager: the settings record is missing or unreadable; starting a new one");
    SettingData fresh = MakeInitialSettingData();
    SaveSetting(fresh);
    return fresh;
}

void PlayerDataManager::SaveSetting(const SettingData& record) {
    SaveManager::SaveSetting(record, ProjectConst::SaveSettingFileName);
}

HexMapStrings::TilePositions PlayerDataManager::PlayerMapDataConvert(const PlayerData& record) {
    // A board that was never saved reads the same as one without tiles.
    if (!record.MapData.HexTilePosDict) return {};
    return HexMapManager::JsonStringToMapData(*record.MapData.HexTilePosDict);
}

void PlayerDataManager::AddDebugDateCount(const std::string& date, int32_t count) {
    std::shared_ptr<PlayerData> record = GetPlayerData();
    DebugData& debug = record->DebugData;
    // Lists of unequal length (an edited file) are evened out rather than read past their end.
    debug.countList.resize(debug.dateList.size(), 0);
    const auto found = std::find(debug.dateList.begin(), debug.dateList.end(), date);
    if (found != debug.dateList.end()) {
        // Both lists are indexed alike, so the date's offset finds its count.
        debug.countList[static_cast<size_t>(found - debug.dateList.begin())] += count;
    } else {
        // Date and count are appended together, which keeps the lists equally long.
        debug.dateList.push_back(date);
        debug.countList.push_back(count);
    }
    // The tiles have not changed, so the map is not encoded again.
    SavePlayerData(record, false);
}

void PlayerDataManager::SetAsideMapString(std::string_view name, std::string_view text) {
    // The text goes to the player's slot folder under the given name. An empty path coming back
    // means there is no copy to report.
    const std::filesystem::path kept =
        CorvoStudio::Frame::_03_System::KeepDamagedText(SaveManager::SaveDirPath() / std::to_string(kPlayerSaveID) / name, text);
    if (!kept.empty()) Engine::Log::Error("PlayerDataManager: the stored " + std::string(name) + " is kept as " + kept.string());
}

// A copy of the lists; changes to it do not reach the record. Use AddDebugDateCount for that.
DebugData PlayerDataManager::GetDebugDate() {
    return GetPlayerData()->DebugData;
}

void PlayerDataManager::OnLoginSuccess() {
    const std::string userId = SaveManager::GetString(GameConst::UserId);
    // Without a stored user id there is no one to start the compliance check for, so the event is
    // dropped.
    if (userId.empty()) return;
    if (SDKManager* sdk = SdkManagerOrReport()) sdk->PallasStartCompliance(userId);
}

void PlayerDataManager::OnAntiAddictionFail() {
    ShowLoginPopup();
    // Sent back to the login card, the player is told why, as every other refusal does.
    const SDKManager* sdk = SDKManager::Instance();
    // The SDK's own reason is preferred. The fixed tip stands in when the SDK gives none or there
    // is no SDKManager.
    const std::string reason = sdk && !sdk->ComplianceRefusal().empty() ? sdk->ComplianceRefusal()
                                                                         : std::string(kComplianceRefusedTip);
    if (UIManager* panels = UIManager::Instance()) panels->ShowTips(reason);
}

// Only the version is set here; the other starting values are the member defaults of PlayerData.
PlayerData PlayerDataManager::MakeInitialPlayerData() {
    PlayerData record;
    record.version = Engine::Application::Version();
    if (record.version.empty())
        Engine::Log::Warning("PlayerDataManager: the application has set no version; the record has none");
    return record;
}

SettingData PlayerDataManager::MakeInitialSettingData() {
    return SettingData{};
}

// Looks only at whether the slot exists. An unreadable record in an existing slot is left to
// GetPlayerData, which replaces it when it is first asked for.
void PlayerDataManager::CheckPlayerAndSettingData() {
    // The player's slot, also when a slot list that reads lost it (its folder is gone with it).
    if (!SaveManager::GetSaveSlot(kPlayerSaveID)) CreateSaveSlot();
}

// The order matters: the slot must exist before a record is saved into it, and both Init calls
// must fill the members before they are written. The settings are set back to their defaults along
// with the player record.
void PlayerDataManager::CreateSaveSlot() {
    SaveManager::CreateSaveSlot(kPlayerSaveID);
    InitPlayerData();
    InitPlayerSettingData();
    SaveManager::SaveObjet(playerData, ProjectConst::SaveObjectFileName, kPlayerSaveID);
    SaveSetting(*settingData);
}

void PlayerDataManager::InitPlayerData() {
    // GetPlayerData does not look at this member; it loads through SaveManager, so later changes
    // belong in the record it returns.
    playerData = std::make_shared<PlayerData>(MakeInitialPlayerData());
}

void PlayerDataManager::InitPlayerSettingData() {
    settingData = MakeInitialSettingData();
}

// Start calls this only when both the privacy and the compliance check were passed earlier;
// otherwise the login panel comes first.
void PlayerDataManager::InitSDK() {
    if (SDKManager* sdk = SdkManagerOrReport()) {
        sdk->InitAdSDK();
        sdk->InitPallasSDK();
    }
}

// The per-day counters use "yyyy-MM-dd": a stable form that only needs to compare equal.
void PlayerDataManager::InitDebugData() {
    // Adding 0 gives today an entry if it has none and leaves an existing count alone: 4 stays 4.
    // It also saves the record once at each start.
    AddDebugDateCount(Engine::Clock::Now().ToDateString(), 0);
}

// Opened from Start when a check is outstanding and again when compliance is refused. Without the
// screen manager it logs the failure and returns, leaving the player without a login card.
void PlayerDataManager::ShowLoginPopup() {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    if (!screens) {
        Engine::Log::Error("PlayerDataManager: no UI_LogicalManager; the login panel cannot open");
        return;
    }
    screens->ShowScreen(screens->UI_FirstInitialLoginAndPopup, "UI_FirstInitialLoginAndPopup",
                        UI_LogicalManager::Layer::layer05);
}
