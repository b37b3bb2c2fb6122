#pragma once
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/SingletonMono.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/PlayerData.h"
#include "src/Scripts/Manager/HexMapStrings.h"
#include "src/Scripts/SettingData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Creates the player and settings records on the first run, loads and saves them for everyone,
// and decides at start-up whether the consent-and-login pop-up comes before the SDKs.
//
// The player record is "SaveObjectFileName" in save slot 0, shared through the save cache: every
// GetPlayerData returns the same object. The settings record is "settingData"/"SaveSettingFileName",
// read anew on every fetch. A record that is missing or cannot be read (and has no readable
// previous copy) is replaced by a new player's record, saved at once, with an error logged.
class PlayerDataManager final : public CorvoStudio::Frame::_01_Base::SingletonMono<PlayerDataManager> {
public:
    static constexpr std::string_view kTypeName = "PlayerDataManager";
    static constexpr int32_t kPlayerSaveID = 0;
    // The tip of a refused age check whose SDK gave no reason.
    static constexpr std::string_view kComplianceRefusedTip = "未通过适龄检查，暂时无法进入游戏";

    // The records made on the first run; unset on later runs.
    std::shared_ptr<PlayerData> playerData;
    std::optional<SettingData> settingData;

    // When the component is created: publishes it, and on a first run (no save slot) creates
    // slot 0 with a new player's records.
    void Awake() override;
    // Before the first frame: listens to the login events, runs the start-up check and gives
    // today an entry in the per-day counters.
    void Start() override;
    // When destroyed: stops listening to the login events.
    void OnDestroy() override;

    // The shared player record; never null.
    std::shared_ptr<PlayerData> GetPlayerData();
    // Saves the record in slot 0; with isSaveMapData, first stores the map registry's tiles in it.
    void SavePlayerData(const std::shared_ptr<PlayerData>& record, bool isSaveMapData);
    // Rewrites the player file from the record and its journal, which then starts again (when
    // the player leaves play or the game quits).
    void FoldPlayerRecord();
    // A fresh copy of the settings record.
    SettingData GetSettingData();
    void SaveSetting(const SettingData& record);
    // The record's placed tiles, read by the map registry; empty when none are stored.
    HexMapStrings::TilePositions PlayerMapDataConvert(const PlayerData& record);
    // Keeps a stored board string that could not be read in full beside the player file, as
    // "<name>.damaged-N", so that no save can take it away; logs where it went.
    void SetAsideMapString(std::string_view name, std::string_view text);
    // Adds count to date's entry of the per-day counters, making the entry if needed, and saves.
    void AddDebugDateCount(const std::string& date, int32_t count);
    // A copy of the player record's per-day counters.
    DebugData GetDebugDate();

    // On "LoginSuccess": starts the age-compliance check for the stored user id, if any.
    void OnLoginSuccess();
    // On "AntiAddictionFail": shows the consent-and-login pop-up again.
    void OnAntiAddictionFail();

    // The records of a new player.
    static PlayerData MakeInitialPlayerData();
    static SettingData MakeInitialSettingData();

private:
    void CheckPlayerAndSettingData();
    void CreateSaveSlot();
    void InitPlayerData();
    void InitPlayerSettingData();
    void InitSDK();
    void InitDebugData();
    // Gives the key-value store the counts the record says it must hold (a kill came between the
    // record's write and the store's).
    void CatchUpKeyValues();
    void ShowLoginPopup();

    // Set when slot 0 cannot be had: the record of this run, kept in memory only.
    std::shared_ptr<PlayerData> unsavedRecord_;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
