#pragma once
#include "sdk/account/AccountRecord.h"

#include <optional>
#include <string>

namespace CorvoStudio::Frame::_02_Manager {

// A login or account query under way: done once the platform SDK answered, on the main
// thread. account holds the answer of an account query (none when nobody is logged in).
struct AccountTask {
    bool IsDone() const { return done; }

    bool done = false;
    bool failed = false;
    std::string failureMessage;
    std::optional<Sdk::Account::AccountRecord> account;
};

} // namespace CorvoStudio::Frame::_02_Manager
