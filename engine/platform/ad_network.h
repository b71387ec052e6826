#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/frame_listeners.h"
#include "engine/core/timers.h"
#include "engine/display/group.h"
#include "engine/platform/settings.h"

namespace eng {

class Trace;

struct AdEvent {
    std::string phase;  // "init", "reward", "closed"
    std::string type = "rewardedVideo";
};

// A local stand-in for the children's ad-network plug-in, with its interface: init with a listener and
// the account's publisherID and securityToken; load, isLoaded and show for "rewardedVideo". Nothing
// goes over the network: delays and being online are settings, events arrive through timers on the
// game's thread, and show plays a short built-in "video" above everything, then rewards.
class AdNetwork {
  public:
    static constexpr const char* kRewardedVideo = "rewardedVideo";
    using Listener = std::function<void(const AdEvent&)>;

    AdNetwork(AdNetworkSettings settings, Timers& timers, FrameListeners& frames,
              std::shared_ptr<Group> overlay, Trace* trace = nullptr);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // A publisher id that is not a number, or a token that is not 32 letters and digits, is refused with
    // a console line (which never shows the token). Offline, init never answers.
    void init(Listener listener, const std::string& publisherID, const std::string& securityToken);
    void load(const std::string& adType);
    bool isLoaded(const std::string& adType) const;
    void show(const std::string& adType);

    bool isInitialized() const { return initialized_; }
    bool isShowing() const { return static_cast<bool>(video_); }
    void setOnline(bool online) { settings_.online = online; }
    const AdNetworkSettings& settings() const { return settings_; }

  private:
    void deliver(const std::string& phase);
    void traceCall(const std::string& call, const std::string& adType = {});
    void startVideo();
    void endVideo();

    AdNetworkSettings settings_;
    Timers& timers_;
    FrameListeners& frames_;
    std::shared_ptr<Group> overlay_;
    Trace* trace_;
    Listener listener_;
    AliveToken alive_ = makeAliveToken();  // timers die with the network

    bool initialized_ = false;
    bool initPending_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    std::shared_ptr<Group> video_;
    FrameListeners::Id videoFrame_ = 0;
    double videoStartMs_ = -1;
};

}  // namespace eng
