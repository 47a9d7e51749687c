#pragma once
#include <string_view>

// How the game plays sound: every sound is a scene object of its own with an AudioSource, found
// by name. A name that is not there throws (eng::MissingError), which ends the calling step.
//   game::sound::play("ParSound");
//   game::sound::play_unless_playing("SpraySound");   // held sounds and the music
//   game::sound::stop("SpraySound");
//   game::sound::play_random_child("TaskSounds", 4);   // child 0..3 of a group
namespace game::sound {

// Plays "name" from the start of its clip, restarting it if it is playing.
void play(std::string_view name);
// Plays "name" only if it is not playing already, so a held sound is not restarted every frame.
void play_unless_playing(std::string_view name);
// Stops "name" if it is playing; a quiet sound stays as it is.
void stop(std::string_view name);
[[nodiscard]] bool is_playing(std::string_view name);
// Plays child k of the group object "group", k a random integer from 0 to count - 1.
void play_random_child(std::string_view group, int count);

}  // namespace game::sound
