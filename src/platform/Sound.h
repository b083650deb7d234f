#pragma once

#include <QString>
#include <functional>

namespace dm {

// The player of the alert melodies. A machine without audio still runs: a failure makes the
// call return false (it is logged by the real player) and nothing else.
class Sound {
  public:
    virtual ~Sound() = default;
    // deviceType is "WaveAudio" for a .WAV file or "Sequencer" for a .MID file.
    virtual bool open(const QString& file, const QString& deviceType) = 0;
    virtual bool play() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual bool isPlaying() const = 0;

    // Told why the melody opened last could not be played, when that shows only while it plays
    // (a file the media backend cannot decode). Each open() forgets the one before.
    std::function<void(const QString& why)> onError;
};

}  // namespace dm
