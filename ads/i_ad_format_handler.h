// One ad format's handler as the ad manager drives it: prepare the ad object, load it, show it.
#pragma once

class IAdFormatHandler {
 public:
  virtual ~IAdFormatHandler() = default;
  // Creates the format's ad object and subscribes to its notifications.
  virtual void SetupAd() = 0;
  // Asks the ad object to load; the answer comes as a notification.
  virtual void Load() = 0;
  // Starts showing a loaded ad; true when showing was started, false otherwise.
  virtual bool ShowAd() = 0;
};
