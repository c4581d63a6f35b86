// Where track N's template lives: the Resources path the game loads it by ("Tracks/Track 3") and
// the content file that holds it ("prefabs/Tracks/Track 3.prefab.json").
#pragma once

#include <string>

// `number` counted from 1.
inline std::string trackTemplatePath(int number) { return "Tracks/Track " + std::to_string(number); }

// The template's file, relative to the content folder.
inline std::string trackTemplateFile(int number) { return "prefabs/" + trackTemplatePath(number) + ".prefab.json"; }
