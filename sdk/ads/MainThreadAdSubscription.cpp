#include "sdk/ads/MainThreadAdSubscription.h"

#include "engine/run/Scheduler.h"

namespace Sdk::Ads {

class MainThreadAdSubscription::Relay final : public IAdListener {
public:
    explicit Relay(IAdListener& target) : target_(std::make_shared<IAdListener*>(&target)) {}
    // On the main thread: what is still queued finds no target.
    ~Relay() override { *target_ = nullptr; }

    void OnAdEvent(AdKind kind, AdCallback callback, const AdEventRecord& record) override {
        Post([kind, callback, record](IAdListener& target) { target.OnAdEvent(kind, callback, record); });
    }
    void OnAdError(AdKind kind, AdCallback callback, const AdErrorRecord& record) override {
        Post([kind, callback, record](IAdListener& target) { target.OnAdError(kind, callback, record); });
    }
    void OnRewardedVideoClosed(const RewardedVideoCloseRecord& record) override {
        Post([record](IAdListener& target) { target.OnRewardedVideoClosed(record); });
    }

private:
    template <class Call> void Post(Call call) {
        // target_ itself never changes after construction, so copying it here is safe; the
        // pointer it holds is read and cleared on the main thread only.
        Engine::Scheduler::PostToMainThread([target = target_, call = std::move(call)] {
            if (*target) call(**target);
        });
    }

    const std::shared_ptr<IAdListener*> target_;
};

MainThreadAdSubscription::MainThreadAdSubscription(IAdNetwork& network, IAdListener& target)
    : network_(network), relay_(std::make_unique<Relay>(target)) {
    network_.AddListener(relay_.get());
}

MainThreadAdSubscription::~MainThreadAdSubscription() {
    network_.RemoveListener(relay_.get());
}

} // namespace Sdk::Ads
