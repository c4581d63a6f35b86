/*
 * Takes an ad through unloaded, loading, loaded and showing. load() picks a creative at once, but
 * the answer comes after the service's latency, through its main-thread queue. show() hands the
 * ready creative to the presenter, whose callbacks go through the same queue. Queued tasks reach
 * the ad through a weak pointer, so they do nothing once it is destroyed. Those that follow a
 * started load or show also compare a sequence number, which drops the ones left from an earlier
 * attempt.
 */
#include "platform/services/interstitial_ad.h"

#include "platform/services/interstitial_presenter.h"

namespace engine {

const char* adStateName(AdState state) {
  switch (state) {
    case AdState::Unloaded: return "unloaded";
    case AdState::Loading: return "loading";
    case AdState::Loaded: return "loaded";
    case AdState::Showing: return "showing";
  }
  return "?";
}

// self_ owns only a small cell holding this pointer, not the ad itself. The cell goes away with
// the ad, and that makes the weak pointers expire.
InterstitialAd::InterstitialAd(AdsService& service, std::string adUnitId)
    : service_(service), adUnitId_(std::move(adUnitId)), self_(std::make_shared<InterstitialAd*>(this)) {}

InterstitialAd::~InterstitialAd() {
  // The presenter holds pointers into ready_. Members are destroyed after this body, so hide()
  // runs while they are still valid.
  if (state_ == AdState::Showing && service_.presenter()) service_.presenter()->hide();
}

template <class Task>
void InterstitialAd::later(Task task) {
  service_.queue_.post([weak = std::weak_ptr<InterstitialAd*>(self_), task = std::move(task)]() mutable {
    // lock() keeps the pointer cell alive, not the ad, so the ad must be destroyed on the thread
    // that runs the queue.
    if (const auto self = weak.lock()) task(**self);
  });
}

void InterstitialAd::load() {
  // Leaves state_ alone, so a refused load does not disturb an ad that is showing.
  auto fail = [this](std::string message) {
    later([message = std::move(message)](InterstitialAd& ad) {
      ad.failedToLoad_.invoke("InterstitialAd.failedToLoad", nullptr, AdError{message});
    });
  };
  if (service_.initState() != AdsService::InitState::Initialized) return fail("The ads service is not initialised");
  if (adUnitId_.empty()) return fail("Invalid ad unit id: it is empty");
  switch (state_) {
    case AdState::Loading: return;
    case AdState::Showing: return fail("The ad is showing");
    // The ready creative is kept and no new one is drawn.
    case AdState::Loaded: return later([](InterstitialAd& ad) { ad.loaded_.invoke("InterstitialAd.loaded", nullptr); });
    case AdState::Unloaded: break;
  }
  state_ = AdState::Loading;
  const unsigned long long sequence = ++loadSequence_;
  const HouseAdsBehaviour& behaviour = service_.settings().behaviour;
  std::string failure = behaviour.loadFailure;
  std::optional<HouseAdCreative> creative;
  if (failure.empty()) {
    // A configured failure skips the draw. A negative index means that no ad was found.
    const int index = service_.drawCreative();
    if (index < 0) {
      failure = "No fill";
    } else {
      // Copied, like the picture size below, so the delayed work does not read the service's
      // settings from another thread.
      creative = service_.settings().creatives[static_cast<std::size_t>(index)];
    }
  }
  // The picture is rendered off the main thread, as a network's download would be (on it, when
  // the latency runs on the frame clock), when the presenter will draw it; otherwise it is
  // rendered only if something reads it.
  const InterstitialPresenter* presenter = service_.presenter();
  const bool renderAhead = presenter && presenter->drawsPicture();
  service_.afterLatency(
      behaviour.loadLatencySeconds,
      [weak = std::weak_ptr<InterstitialAd*>(self_), sequence, failure, creative = std::move(creative),
       width = behaviour.pictureWidth, height = behaviour.pictureHeight, renderAhead,
       &queue = service_.queue_]() mutable {
        // Runs after the latency, possibly off the main thread, so it uses only its captures and
        // leaves the ad's state to the task it posts. The queue is captured by reference and has
        // to outlive this work.
        std::optional<Creative> made;
        if (creative) {
          CreativePicture picture(creative->picture, width, height);
          if (renderAhead) picture.render();
          made = Creative{std::move(*creative), std::move(picture)};
        }
        queue.post([weak, sequence, failure, made = std::move(made)]() mutable {
          const auto self = weak.lock();
          if (!self) return;
          InterstitialAd& ad = **self;
          if (ad.loadSequence_ != sequence || ad.state_ != AdState::Loading) return;
          if (made) {
            // The creative and the state are set before the listeners run, so a loaded handler can
            // call show() straight away.
            ad.ready_ = std::move(made);
            ad.state_ = AdState::Loaded;
            ad.loaded_.invoke("InterstitialAd.loaded", nullptr);
          } else {
            ad.state_ = AdState::Unloaded;
            ad.failedToLoad_.invoke("InterstitialAd.failedToLoad", nullptr, AdError{failure});
          }
        });
      });
}

void InterstitialAd::failShow(std::string message) {
  later([message = std::move(message)](InterstitialAd& ad) {
    ad.failedToShow_.invoke("InterstitialAd.failedToShow", nullptr, AdError{message});
  });
}

void InterstitialAd::show() {
  if (state_ == AdState::Showing) return failShow("The ad is already showing");
  if (state_ != AdState::Loaded || !ready_) return failShow("The ad is not loaded");
  const HouseAdsBehaviour& behaviour = service_.settings().behaviour;
  if (!behaviour.showFailure.empty()) {
    // As with a network's failure, the ad is spent.
    state_ = AdState::Unloaded;
    ready_.reset();
    return failShow(behaviour.showFailure);
  }
  InterstitialPresenter* presenter = service_.presenter();
  // Unlike the configured failure above, this leaves the ad loaded, so it can be shown once a
  // presenter is set.
  if (!presenter) return failShow("No presenter is set to show ads");

  state_ = AdState::Showing;
  const unsigned long long sequence = ++showSequence_;
  // Queued before the presenter starts, so that shown always comes before clicked and closed.
  later([sequence](InterstitialAd& ad) {
    if (ad.showSequence_ == sequence && ad.state_ == AdState::Showing)
      ad.shown_.invoke("InterstitialAd.shown", nullptr);
  });
  // Built now, because ready_ may be gone by the time the task runs.
  AdImpression impression{adUnitId_, std::nullopt};
  if (behaviour.impressionData) {
    // Impression numbers are shared by the service's ads. One is used up even if the presenter
    // then refuses the ad, so the delivered numbers can have gaps.
    impression.data = nlohmann::json{{"adUnitId", adUnitId_},
                                     {"adFormat", "interstitial"},
                                     {"network", "house"},
                                     {"creativeId", ready_->creative.id},
                                     {"impressionId", ++service_.impressionCount_},
                                     {"revenue", 0.0},
                                     {"currency", "USD"}};
  }
  later([sequence, impression = std::move(impression)](InterstitialAd& ad) {
    if (ad.showSequence_ == sequence) ad.service_.impressions_.invoke("AdsService.impressions", nullptr, impression);
  });

  InterstitialPresentation presentation;
  // These point into ready_ and are not copies, so ready_ must stay unchanged until the ad closes
  // or is hidden.
  presentation.creative = &ready_->creative;
  presentation.picture = &ready_->picture;
  presentation.closeButtonDelaySeconds = behaviour.closeButtonDelaySeconds;
  // The presenter may call these late, even after this ad is gone: they hold it weakly.
  const std::weak_ptr<InterstitialAd*> weak = self_;
  // The callbacks capture the queue itself, so they can post without touching an ad that may no
  // longer exist.
  MainThreadQueue& queue = service_.queue_;
  presentation.onClicked = [weak, &queue, sequence] {
    queue.post([weak, sequence] {
      const auto self = weak.lock();
      if (!self) return;
      InterstitialAd& ad = **self;
      if (ad.showSequence_ == sequence && ad.state_ == AdState::Showing)
        ad.clicked_.invoke("InterstitialAd.clicked", nullptr);
    });
  };
  presentation.onClosed = [weak, &queue, sequence] {
    queue.post([weak, sequence] {
      const auto self = weak.lock();
      if (!self) return;
      InterstitialAd& ad = **self;
      // A second close finds the state already changed by the first and is dropped.
      if (ad.showSequence_ != sequence || ad.state_ != AdState::Showing) return;
      // Unloaded before the handlers run, so that a handler can load the next ad at once.
      ad.state_ = AdState::Unloaded;
      ad.ready_.reset();
      ad.closed_.invoke("InterstitialAd.closed", nullptr);
    });
  };
  std::string error;
  // If show number 5 is refused, the counter moves to 6 and the queued tasks carrying 5 do
  // nothing. ready_ is kept, so the ad goes back to loaded and can be tried again.
  if (!presenter->show(presentation, error)) {
    ++showSequence_;  // the queued shown and impression are void
    state_ = AdState::Loaded;
    failShow(error.empty() ? "The ad could not be presented" : error);
  }
}

}  // namespace engine
