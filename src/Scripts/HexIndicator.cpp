/*
 * Turns a primary tap outside the UI into a click event carrying this object's transform, then
 * plays the button sound.
 */
#include "src/Scripts/HexIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/ProjectConst.h"

using CorvoStudio::Frame::_02_Manager::EventManager;

void HexIndicator::OnMouseTap() {
    if (!Engine::Input::GetPrimaryTap() || Engine::Input::IsPointerOverUi()) return;
    // A missing manager skips its own step only: without an event manager the sound still plays.
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger<Engine::Ref<Engine::Transform>>(ProjectConst::OnIndicatorClick, transform());
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}
