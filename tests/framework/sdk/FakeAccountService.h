#pragma once
#include "sdk/account/IAccountService.h"

#include <string>
#include <thread>
#include <vector>

namespace SdkManagerTest {

// A platform account binding that notes every call as text and answers on demand from a
// thread of its own, as a real SDK does.
class FakeAccountService final : public Sdk::Account::IAccountService {
public:
    std::vector<std::string> calls;

    void SetComplianceCallback(ComplianceCallback callback) override {
        calls.push_back("SetComplianceCallback");
        compliance_ = std::move(callback);
    }
    void Init(const Sdk::Account::CoreOptions& core, const Sdk::Account::ComplianceOptions& compliance) override {
        using Sdk::Account::Language;
        using Sdk::Account::Region;
        calls.push_back("Init " + core.clientId + " " + core.clientToken +
                        (core.region == Region::Overseas ? " overseas" : " mainland") +
                        (core.language == Language::English ? " english" : " chinese") + (core.logEnabled ? " log" : "") +
                        (compliance.showSwitchAccount ? " switch" : "") + (compliance.useAgeRanges ? " ages" : ""));
    }
    void Login(const std::vector<std::string>& scopes, ResultCallback done) override {
        std::string call = "Login";
        for (const std::string& scope : scopes) call += " " + scope;
        calls.push_back(call);
        pendingLogin_ = std::move(done);
    }
    void GetCurrentAccount(ResultCallback done) override {
        calls.push_back("GetCurrentAccount");
        pendingLogin_ = std::move(done);
    }
    void StartCompliance(const std::string& userId) override { calls.push_back("StartCompliance " + userId); }
    void Logout() override { calls.push_back("Logout"); }
    void ExitCompliance() override { calls.push_back("ExitCompliance"); }

    // Answers the pending login or account query from another thread.
    void Answer(const Sdk::Account::AccountResult& result) {
        std::thread sdkThread([this, result] { pendingLogin_(result); });
        sdkThread.join();
    }
    // Reports a compliance result from another thread.
    void ReportCompliance(int code) {
        std::thread sdkThread([this, code] { compliance_(code, "checked"); });
        sdkThread.join();
    }

    const ComplianceCallback& complianceCallback() const { return compliance_; }

private:
    ResultCallback pendingLogin_;
    ComplianceCallback compliance_;
};

} // namespace SdkManagerTest
