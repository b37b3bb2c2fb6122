#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/CorvoStudio/Frame/03_System/02_Zephra/Config/1_LuckyWheel/ZephraConfigLw.h"
#include "src/Scripts/UI/ButtonWiring.h"

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace CorvoStudio::Frame::_03_System {

// The lucky wheel panel. Start spins the wheel several full turns onto a drawn prize, which is
// paid and shown in the reward pop-up. The first spins of an interval (a day, or for good)
// are free; after them Start plays the chest video, and the spin follows when its reward
// arrives ("OnStartPlayLuckyWheel"). Every finished spin counts, free or paid.
//
// While the wheel turns neither Start nor the close button takes a tap; a video's reward that
// comes during a spin spins once this one rests. The segments are made once on the template by
// InitConfig; each showing clones them.
class UIZephraLuckyWheel01 final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UIZephraLuckyWheel01";
    // Key of the spins counted in total; spins of a day are counted under "yyyy-MM-dd".
    static constexpr std::string_view kTotalCountKey = "ZephraLuckyWheel01TotalCount";
    // The local date ("yyyy-MM-dd") of the latest finished spin: a day before it (the clock set
    // back) has no free spin, or setting the clock back would give one every time.
    static constexpr std::string_view kLatestSpinDateKey = "ZephraLuckyWheel01LatestSpinDate";
    static constexpr float kSegmentIconSize = 200.0f;

    Engine::Ref<Engine::Button> closeBtn, startBtn, infoBtn;
    Engine::Ref<Engine::GameObject> startBtnFreeTextObj, startBtnAdTextObj;
    Engine::Ref<Engine::GameObject> spinObj, itemParent, pinObj;
    Engine::Ref<ZephraConfigLw> config;
    // One segment, with the children "ItemIcon" (image) and "Text" (label).
    Engine::Ref<Engine::GameObject> itemPrefab;
    // Degrees of one segment; set by InitConfig and kept in the template.
    float itemRotation = 0.0f;
    float itemCumulativePropRate = 0.0f;
    // The draw table: item positions and the running sums of their rates.
    std::vector<int> rewardIndex;
    std::vector<float> cumulativeProbabilities;
    bool canFreeDraw = false;

    // When enabled: wires the buttons, builds the draw table, shows the Start caption,
    // listens for the chest video's reward and stops the camera drag.
    void OnEnable() override;
    // When destroyed: stops listening, lets the camera drag again and unwires the buttons.
    void OnDestroy() override;

    // Makes the wheel's segments from the configuration under itemParent; run on the template
    // when it is built, never while the game runs.
    void InitConfig();

    // The first entry whose running sum reaches value gives its item position; 0 when none does.
    static int DrawFrom(const std::vector<float>& cumulativeProbabilities, const std::vector<int>& rewardIndex,
                        float value);
    // The wheel's end angle about z: loops full turns, back to the segment, off by offset.
    static float SpinAngle(int loops, int rewardIndex, float rewardAngle, float offset);
    // The counter key of an interval for today; "" for an interval that has none.
    static std::string IntervalKey(ZephraFreeIntervalType intervalType);

    static void Reflect(Engine::TypeBuilder<UIZephraLuckyWheel01>& type);

private:
    void OnClickStartBtn();
    void OnClickCloseBtn();
    void OnClickInfoBtn() {}
    // On "OnStartPlayLuckyWheel": the chest video paid; spin without the free check.
    void OnStartPlayLuckyWheel();

    void Init();
    void SetStartBtnUI();
    bool IntervalCheck(ZephraFreeIntervalType intervalType) const;
    // Moves the latest spin's date on to today, never back.
    static void RecordSpinDate();
    int RewardIndexCaculate() const;
    int RandomDraw() const;
    void Spin(int index);
    void PlaySpinAnimation(glm::ivec2 randomloopNum, int rewardIndex, float rewardAngle, float duration,
                           std::function<void()> callback);
    // Pays the prize and counts the spin, saved before the wheel turns.
    void PayPrizeAndCountSpin(int index);
    // Turns the wheel to the prize already paid, then shows it.
    void TurnTo(int index);
    void ShowPrize(const std::string& itemId, int rewardNum);
    // Spins counted under key: the store's count, or the record's when a kill kept it from the
    // store; nullopt when the store cannot be read and the record knows nothing.
    static std::optional<int> SpinCount(const std::string& key);
    static void ClearChildren(Engine::GameObject* parent);
    // The configuration when it is usable; null (reported) otherwise.
    const ZephraConfigLw* UsableConfig() const;

    ButtonWiring wiring_;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
    bool isSpinning_ = false;
    // Prizes of chest videos whose reward came during a spin: paid, waiting for their turn.
    std::vector<int> paidSpinsWaiting_;
};

} // namespace CorvoStudio::Frame::_03_System
