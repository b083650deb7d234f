#pragma once

#include <QString>
#include <cstdint>

namespace dm {

struct Deskmate;

// The player's device type of a melody file: "WaveAudio" for .wav, "Sequencer" for .mid, "" for
// any other.
QString melodyDeviceType(const QString& file);

// The alert melodies of a ring and of a new message, played on the panel's melody player.
class Melody {
  public:
    explicit Melody(Deskmate& ctx);

    // Plays the melody for "RING" or "AT+CMGR=" when its switch is on; a melody already playing
    // goes on. 0 when the player failed.
    int16_t Global_PlayPCBuzzle(const QString& header);
    int16_t Global_ClosePCBuzzle();

  private:
    Deskmate& m_ctx;
};

}  // namespace dm
