/*
 * Fills the scene's services from the command line, in an order set by what each one needs. The
 * preference store comes first, because its path and persistence decide where the remote
 * configuration may keep its cache. House ad settings are then read from the content, and the ads
 * service is built on them and on an interstitial presenter chosen by headless mode. The remote
 * configuration, the ads service and the headless presenter are also registered as systems, so the
 * scene runs them. ContentFiles is looked up in the scene, so a caller has to add it before this
 * runs for it to be used.
 */
#include "app/wiring/platform_services.h"

#include <filesystem>
#include <memory>

#include "ads/house_ad_presenter.h"
#include "app/command_line.h"
#include "input/control_preferences.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/files/content_files.h"
#include "platform/input/input_system.h"
#include "platform/prefs/preference_path.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/ads_service.h"
#include "platform/services/headless_interstitial_presenter.h"
#include "platform/services/house_ads.h"
#include "platform/services/remote_config.h"

namespace app {
namespace {

// Services that poll their background work run before everything else in the input phase.

std::string cacheFileNextTo(const std::string& prefsPath) {
  // Without this test an empty path would give a bare file name, and the cache would land in the
  // working directory. With "/data/prefs.db" the result is "/data/remote-config-cache.json".
  if (prefsPath.empty()) return {};
  return (std::filesystem::path(prefsPath).parent_path() / "remote-config-cache.json").string();
}

}  // namespace

void installPlatformServices(engine::Scene& scene, const Options& options, const std::string& contentDir) {
  const std::string prefsPath = options.prefsPath.empty() ? engine::defaultPreferencePath() : options.prefsPath;
  if (prefsPath.empty()) engine::Log::warning("No data folder found: settings and best times last for this run only");
  const auto* store = scene.services().add(std::make_unique<engine::PreferenceStore>(prefsPath));
  control_prefs::applyStoredControls(*store, engine::InputSystem::ensure(scene));

  engine::RemoteConfigSettings configSettings;
  configSettings.source = options.configSource;
  // Beside a store the game could use, never beside whatever else --prefs named (/dev/null).
  if (store->isPersistent()) configSettings.cachePath = cacheFileNextTo(prefsPath);
  engine::RemoteConfig* config = scene.services().add(std::make_unique<engine::RemoteConfig>(configSettings));
  scene.addSystem(*config, engine::system_order::kServices);

  engine::HouseAdsSettings ads;
  std::string error;
  // The scene's ContentFiles wins over one made from contentDir. Both are lvalues of the same
  // const type, so the conditional below picks one by reference, without a copy.
  const engine::ContentFiles* files = scene.services().get<engine::ContentFiles>();
  const engine::ContentFiles local(contentDir);
  const engine::FileRead creatives = (files ? *files : local).read("ads/house_ads.json", engine::kMaxHouseAdsBytes);
  // Neither failure stops the set-up: the ads service is still made from `ads`, which after a
  // failed read holds its defaults.
  if (!creatives.ok) {
    engine::Log::warning("House ads unavailable: " + creatives.error);
  } else if (!engine::parseHouseAds(creatives.bytes, ads, error)) {
    engine::Log::warning("House ads unavailable: " + (files ? *files : local).root().string() +
                         "/ads/house_ads.json: " + error);
  }
  // A trial run's behaviour (a failing initialisation, load or show) over the game's own.
  if (!options.houseAdsPath.empty() && !engine::loadHouseAds(options.houseAdsPath, ads, error)) {
    engine::Log::error("--house-ads ignored: " + error);
  }
  engine::InterstitialPresenter* presenter = nullptr;
  if (options.headless) {
    // The services own the presenter; the raw pointer kept here only passes it on to the ads
    // service.
    auto* headless = scene.services().add(
        std::make_unique<engine::HeadlessInterstitialPresenter>(engine::HeadlessPresenterSettings{}, &scene.clock()));
    scene.addSystem(*headless, engine::system_order::kServices);
    presenter = headless;
  } else {
    presenter = scene.services().add(std::make_unique<HouseAdPresenter>(&scene));
  }
  // Headless, the ad latencies run on the frame clock: the same script gives the same run.
  const engine::Clock* adClock = options.headless ? &scene.clock() : nullptr;
  engine::AdsService* service = scene.services().add(std::make_unique<engine::AdsService>(ads, presenter, adClock));
  scene.addSystem(*service, engine::system_order::kServices);

  if (!options.headless) engine::AudioEngine::ensure(scene).openDevice();
}

}  // namespace app
