/*
 * Plays the part of a rewarded-video network using one-shot timers. init, load and show each
 * depend on the stage before: a load that comes too early is ignored, and a show without a loaded
 * video just logs a line. Showing uses up the loaded video, so another load is needed for the next
 * one. The picture is a group in the overlay, animated by a frame listener between startVideo and
 * endVideo. The reward hangs on the timer in show, not on the animation reaching its end.
 */
#include "engine/platform/ad_network.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/platform/fonts.h"

namespace eng {
namespace {
// An empty string fails. The cast is needed because the ctype functions are undefined for negative
// values, which a plain char may hold.
bool allOf(const std::string& s, int (*pred)(int)) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)); });
}
}  // namespace

AdNetwork::AdNetwork(AdNetworkSettings settings, Timers& timers, FrameListeners& frames,
                     std::shared_ptr<Group> overlay, Trace* trace)
    : settings_(std::move(settings)),
      timers_(timers),
      frames_(frames),
      overlay_(std::move(overlay)),
      trace_(trace) {}

// The frame listener captures this and the overlay may live on, so both the listener and the
// picture are taken out here.
AdNetwork::~AdNetwork() {
    if (videoFrame_) frames_.remove(videoFrame_);
    if (video_ && !video_->isRemoved()) video_->removeSelf();
}

void AdNetwork::traceCall(const std::string& call, const std::string& adType) {
    if (!trace_) return;
    nlohmann::json fields = {{"call", call}};
    if (!adType.empty()) fields["type"] = adType;
    trace_->write("ad", fields);
}

void AdNetwork::deliver(const std::string& phase) {
    if (trace_) trace_->write("ad", {{"phase", phase}});
    // Runs inside a timer, whose error sink catches what the listener throws.
    if (listener_) listener_(AdEvent{phase, kRewardedVideo});
}

void AdNetwork::init(Listener listener, const std::string& publisherID, const std::string& securityToken) {
    traceCall("init");
    // Stored ahead of the checks, so even a refused call replaces the listener that later events
    // go to.
    listener_ = std::move(listener);
    if (!allOf(publisherID, std::isdigit)) {
        log::line("Ad network: init refused, the publisher id is not a number");
        return;
    }
    if (securityToken.size() != 32 || !allOf(securityToken, std::isalnum)) {
        log::line("Ad network: init refused, the security token is not 32 letters and digits");
        return;
    }
    // A second call while the first is waiting changes the listener but starts no second timer, so
    // one "init" event comes.
    if (!settings_.online || initPending_) return;
    initPending_ = true;
    timers_.performWithDelay(
        settings_.initDelayMs,
        [this] {
            initPending_ = false;
            // Asked again because setOnline may have been called during the delay. Nothing is
            // delivered then, and init can be called anew.
            if (!settings_.online) return;
            initialized_ = true;
            deliver("init");
        },
        1, Liveness(alive_));
}

void AdNetwork::load(const std::string& adType) {
    traceCall("load", adType);
    // One video is held at a time: a load while another is under way or waiting to be shown is
    // ignored.
    if (adType != kRewardedVideo || !initialized_ || !settings_.online || loading_ || loaded_) return;
    loading_ = true;
    timers_.performWithDelay(
        settings_.loadDelayMs,
        [this] {
            loading_ = false;
            // If the network went offline meanwhile, the load ends with nothing and may be tried
            // again. No event is sent either way; the game asks isLoaded.
            loaded_ = settings_.online;
        },
        1, Liveness(alive_));
}

bool AdNetwork::isLoaded(const std::string& adType) const {
    return adType == kRewardedVideo && loaded_;
}

void AdNetwork::show(const std::string& adType) {
    traceCall("show", adType);
    // The check of video_ matters because a new video can finish loading while one is still
    // playing.
    if (!isLoaded(adType) || video_) {
        log::line("Ad network: show of " + adType + " with no video loaded");
        return;
    }
    // Cleared at the start, so the next video can be loaded during this one.
    loaded_ = false;
    startVideo();
    timers_.performWithDelay(
        settings_.videoMs,
        [this] {
            // Ending first means isShowing is already false when the listener hears of the reward,
            // and a show from inside it is not turned away for the old video.
            endVideo();
            deliver("reward");
            deliver("closed");
        },
        1, Liveness(alive_));
}

// A dark screen with a little cartoon: a sun rising, a bubble car rolling across and a progress bar.
void AdNetwork::startVideo() {
    video_ = std::make_shared<Group>();
    video_->name = "adVideo";
    auto shield = video_->make<Rect>(4000.0f, 4000.0f);
    shield->x = 240;
    shield->y = 160;
    shield->setFillColor(0.02f, 0.02f, 0.05f, 0.96f);
    shield->isHitTestable = true;
    // Both handlers claim what lands on the shield, so that the game beneath does not react during
    // the video.
    shield->onTouch = [](TouchEvent&) { return true; };
    shield->onTap = [](TapEvent&) { return true; };

    auto sky = video_->make<Rect>(400.0f, 225.0f);
    sky->name = "adVideo.screen";
    sky->x = 240;
    sky->y = 150;
    sky->setFillColor(0.45f, 0.75f, 0.98f);
    auto ground = video_->make<Rect>(400.0f, 50.0f);
    ground->x = 240;
    ground->y = 237.5f;
    ground->setFillColor(0.35f, 0.72f, 0.3f);
    auto sun = video_->make<Circle>(22.0f);
    sun->name = "adVideo.sun";
    sun->setFillColor(1.0f, 0.85f, 0.2f);
    auto car = video_->make<RoundedRect>(70.0f, 30.0f, 10.0f);
    car->name = "adVideo.car";
    car->setFillColor(0.9f, 0.25f, 0.3f);
    std::shared_ptr<Circle> wheels[2];
    for (auto& w : wheels) {
        w = video_->make<Circle>(7.0f);
        w->setFillColor(0.15f, 0.15f, 0.18f);
    }
    auto bar = video_->make<Rect>(0.0f, 6.0f);
    bar->name = "adVideo.progress";
    // Anchored at its left edge, the bar grows rightwards from 40 to 440, the width of the sky.
    bar->anchorX = 0;
    bar->x = 40;
    bar->y = 276;
    bar->setFillColor(1, 1, 1, 0.9f);
    auto label = video_->make<Text>("Video", fontFileFor("Video", true), 14.0f);
    label->x = 240;
    label->y = 22;
    label->color = {1, 1, 1, 1};
    if (overlay_) overlay_->insert(video_);

    // A negative start means no frame has been seen yet. The first one sets it, so progress is
    // counted from when the picture first moves.
    videoStartMs_ = -1;
    std::weak_ptr<Group> weak = video_;
    // At least 1 ms, since the progress is divided by it.
    double videoMs = std::max(1.0, settings_.videoMs);
    videoFrame_ = frames_.add(
        [this, weak, sun, car, wheels, bar, videoMs](double nowMs) {
            if (weak.expired()) return;
            if (videoStartMs_ < 0) videoStartMs_ = nowMs;
            float p = float(std::clamp((nowMs - videoStartMs_) / videoMs, 0.0, 1.0));
            // Halfway through, p is 0.5: the sun stands at its highest, x 240 and y 70, and the
            // car at x 240.
            sun->x = 120 + 240 * p;
            sun->y = 150 - 80 * std::sin(p * 3.14159265f);
            car->x = 60 + 360 * p;
            car->y = 200 + 4 * std::sin(float(nowMs) / 60.0f);
            for (int i = 0; i < 2; ++i) {
                wheels[i]->x = car->x + (i ? 20.0f : -20.0f);
                wheels[i]->y = 213;
            }
            bar->width = 400 * p;
        },
        this);
}

void AdNetwork::endVideo() {
    // An id of 0 means no listener, so calling this with no video running does nothing.
    if (videoFrame_) frames_.remove(videoFrame_);
    videoFrame_ = 0;
    if (video_ && !video_->isRemoved()) video_->removeSelf();
    video_.reset();
}

}  // namespace eng
