// Trying a track before the menus exist (the "trackride" scene): when the scene starts, it puts
// track N in place (the run's TrackChoice, else `track`), spawns the bike on the track's start
// podium, riding at once (input on, brakes off), and sets the main camera to chase it. It answers
// the finish with a log line of the time ridden, "Track N finished in T s", and holds the bike; it
// answers a crash by silencing the bike.
//
// A track or bike that cannot be made is logged and left out; the scene runs on without it.
#pragma once

#include "platform/content/prefab.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "race/race_types.h"

class TrackRide : public engine::Component {
 public:
  void start() override;

  // Response to the level-complete event.
  void Finished();
  // Response to the crash event.
  void Crashed();

  // The track object and the bike, once spawned.
  engine::GameObject* trackObject() const { return track_.get(); }
  engine::GameObject* bike() const { return bike_.get(); }

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);

  void spawnTrack(int number);
  void spawnBike();
  void chaseWithMainCamera();

  int track = 1;                           // the track ridden when the run names none
  engine::Ref<engine::Prefab> BikePrefab;  // the bike with its rider
  float chaseDistance = 5.0f;              // the chase camera's distance behind the bike (m)
  float chaseHeight = 2.0f;                // and its height above it (m)

  engine::Ref<engine::GameObject> track_;
  engine::Ref<engine::GameObject> bike_;
  int trackNumber_ = 0;
  double startTime_ = 0.0;  // game time at which the bike was released (s)
  bool over_ = false;       // finished or crashed: the first one counts
};
