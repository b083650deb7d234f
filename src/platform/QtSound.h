#pragma once

#include "Sound.h"

#include <memory>

class QMediaPlayer;
class QAudioOutput;

namespace dm {

struct Deskmate;

// Plays melodies with Qt Multimedia. Failures, also those reported later by the media
// backend, go to the error file under the module "Sound".
class QtSound : public Sound {
  public:
    explicit QtSound(const Deskmate& ctx);
    ~QtSound() override;

    bool open(const QString& file, const QString& deviceType) override;
    bool play() override;
    void stop() override;
    void close() override;
    bool isPlaying() const override;

  private:
    void fail(const QString& routine, int number, const QString& description) const;

    const Deskmate& m_ctx;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

}  // namespace dm
