#pragma once
#include "sdk/account/AccountRecord.h"

#include <optional>

namespace CorvoStudio::Frame::_02_Manager {

// A login or account query under way: done once the platform SDK answered, on the main
// thread. account holds the answer of an account query (none when nobody is logged in). A
// login never fails as a task: its failures are the "LoginFail" and "LoginCanceled" events.
struct AccountTask {
    bool IsDone() const { return done; }

    bool done = false;
    std::optional<Sdk::Account::AccountRecord> account;
};

} // namespace CorvoStudio::Frame::_02_Manager
