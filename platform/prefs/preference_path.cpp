/*
 * Appends the store's file name to the data folder.
 */
#include "platform/prefs/preference_path.h"

#include "platform/files/data_folder.h"

namespace engine {

std::string defaultPreferencePath() {
  const std::string folder = dataFolder();
  // An empty folder must not yield a bare file name, which would land in the working directory.
  return folder.empty() ? std::string() : folder + "preferences.sqlite";
}

}  // namespace engine
