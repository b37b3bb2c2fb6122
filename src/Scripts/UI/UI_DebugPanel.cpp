/*
 * Shows the stored account and builds one list row per recorded day when the panel is enabled.
 * Name and id come from the save store, the days from the player data manager as two parallel
 * lists. Rows are instantiated from a template under ContentParent and placed by hand.
 */
#include "src/Scripts/UI/UI_DebugPanel.h"

#include "engine/core/Log.h"
#include "engine/reflect/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_02_Manager::UIManager;
using CorvoStudio::Frame::_03_System::SaveManager;

namespace {

// A missing child and a child without a Text are both logged, and the rest of the row is still
// filled.
void SetLabel(Engine::GameObject* row, std::string_view child, const std::string& text) {
    Engine::Transform* found = row->transform()->Find(child);
    if (auto* label = found ? found->gameObject()->GetComponent<Engine::Text>() : nullptr) label->text = text;
    else Engine::Log::Error("UI_DebugPanel: the row has no label " + std::string(child));
}

} // namespace

void UI_DebugPanel::OnEnable() {
    if (userName) userName->text = SaveManager::GetString(GameConst::UserName);
    if (userId) userId->text = SaveManager::GetString(GameConst::UserId);
    wiring_.Clear();
    wiring_.Wire(kTypeName, closeBtn, [this] { OnCloseBtnClick(); });

    PlayerDataManager* players = PlayerDataManager::Instance();
    // Checked after the account and close button are set up, so the panel can still be closed when
    // the list cannot be built.
    if (!players || !recordDataPrefab || !ContentParent) {
        Engine::Log::Error("UI_DebugPanel: no player data, row template or list; the list stays empty");
        return;
    }
    const DebugData days = players->GetDebugDate();
    // The shorter length bounds the loop, so both lists can be indexed by the same i.
    const size_t count = std::min(days.dateList.size(), days.countList.size());
    float rowTop = 0.0f;
    // Tests before decrementing, which keeps the unsigned index from wrapping: a count of 3 visits
    // 2, 1, 0, and a count of 0 visits nothing.
    for (size_t i = count; i-- > 0;) {
        Engine::GameObject* row = Engine::Instantiate(recordDataPrefab.Get(), ContentParent->transform());
        // One row under the other, newest at the top.
        if (auto* rect = row->GetComponent<Engine::RectTransform>()) {
            // With rows 40 units high and the gap of 12, the offsets are 0, -52 and -104.
            rect->anchoredPosition.y = -rowTop;
            rowTop += rect->sizeDelta.y + kRowGap;
        }
        SetLabel(row, "Date", days.dateList[i]);
        SetLabel(row, "Count", std::to_string(days.countList[i]));
    }
}

void UI_DebugPanel::OnCloseBtnClick() {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    UIManager* panels = UIManager::Instance();
    if (screens && panels && screens->UI_DebugPanel) panels->HidePanel(screens->UI_DebugPanel.Get());
}
