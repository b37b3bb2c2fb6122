#pragma once
#include "engine/reflect/TypeRegistry.h"
#include "sdk/ads/AdRecords.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/SingletonMono.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"

#include <string>
#include <string_view>

// Routes the outcome of every rewarded video by its placement: the revive pays tiles and deals a
// new tray, the chest spins the lucky wheel, the item bundle pays the open reward-video panel.
// Every video watched to the end is counted for the day, and its placement is loaded again.
class AdController final : public CorvoStudio::Frame::_01_Base::SingletonMono<AdController> {
public:
    static constexpr std::string_view kTypeName = "AdController";
    static constexpr int kReviveTiles = 15;
    static constexpr std::string_view kHexSpawnerName = "HexSpawner";
    static constexpr std::string_view kAdNotReadyTip = "广告未准备好，正在努力加载中";

    // Before the first frame: listens to the three outcomes of a rewarded video.
    void Start() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // Loads a rewarded video for every placement (the player pressed Start).
    void AdLoad();

    // On "OnRewardVedioReward": the video was watched far enough.
    void OnRewardVedioReward(const Sdk::Ads::AdEventRecord& args);
    // On "OnRewardVedioAdVideoPlayFail": says so and loads the placement again.
    void OnRewardVedioAdVideoPlayFail(const Sdk::Ads::AdEventRecord& args);
    // On "OnRewardVedioAdVideoClosedEvent": loads the placement again.
    void OnRewardVedioAdVideoClosedEvent(const Sdk::Ads::AdEventRecord& args);

    static void Reflect(Engine::TypeBuilder<AdController>&) {}

private:
    void ReBornReward();
    void BoxReward();
    void BoosterReward();
    void AddVedioTotalCount();
    static void LoadRewardVideo(const std::string& placementId);

    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
