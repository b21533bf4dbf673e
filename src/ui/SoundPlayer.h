#pragma once
#include <QString>
#include <functional>

// Plays a sound file without waiting. Where no audio output exists or the
// file cannot be played, the platform beep sounds instead.
namespace SoundPlayer {

void play(const QString &wavPath);

// Tests put a recorder here; an empty function restores real playing.
void setPlayer(std::function<void(const QString &)> player);

} // namespace SoundPlayer
