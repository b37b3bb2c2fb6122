#pragma once
#include <string>

namespace Sdk::Account {

// The account a login returns. The access token is a secret: it is never logged or shown.
struct AccountRecord {
    std::string accessToken;
    std::string openId;
    std::string unionId;
    std::string displayName;
    std::string avatar;
    std::string email;
};

} // namespace Sdk::Account
