#pragma once
#include "src/CorvoStudio/Frame/01_Base/NamedConst.h"

namespace CorvoStudio::Frame::_01_Base {

// Framework event names and the key-value store's keys and values; each equals its name.
struct GameConst {
    // Event, once per frame while a scene loads in the background; payload: float progress.
    CORVO_NAMED_CONST(LoadingSceneProgress);
    // Event, when a scene has finished loading; no payload.
    CORVO_NAMED_CONST(LoadSceneSucceed);
    // Event, when the language changes; no payload.
    CORVO_NAMED_CONST(UpdateLanguage);

    // Key: the privacy consent state.
    CORVO_NAMED_CONST(CheckPrivacyPopup);
    // Values stored under CheckPrivacyPopup.
    CORVO_NAMED_CONST(PrivacyPopupPass);
    CORVO_NAMED_CONST(PrivacyPopupReject);

    // Key: the age-compliance state.
    CORVO_NAMED_CONST(CheckAntiAddiction);
    // Value stored under CheckAntiAddiction.
    CORVO_NAMED_CONST(AntiAddictionPass);
    // Value stored under CheckAntiAddiction, and the event raised when the age-compliance
    // check did not pass; no payload.
    CORVO_NAMED_CONST(AntiAddictionFail);

    // Keys of the signed-in account.
    CORVO_NAMED_CONST(UserName);
    CORVO_NAMED_CONST(UserId);

    // Key: "true" once tester mode is on; nothing turns it off.
    CORVO_NAMED_CONST(IsTester);

    // Event when the account login succeeded (no payload); also stored under its own name
    // as key and value.
    CORVO_NAMED_CONST(LoginSuccess);
    // Event when the player cancelled the login; no payload.
    CORVO_NAMED_CONST(LoginCanceled);
    // Event when the login failed; no payload.
    CORVO_NAMED_CONST(LoginFail);
};

} // namespace CorvoStudio::Frame::_01_Base
