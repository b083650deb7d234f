#pragma once

#include "Sound.h"

#include <QStringList>

namespace dm {

// Records what the program asked of the melody player; a melody plays until stopped.
class FakeSound : public Sound {
  public:
    // Makes open() fail, as on a machine without audio.
    void setBroken(bool broken) { m_broken = broken; }
    QString file() const { return m_file; }
    QString deviceType() const { return m_deviceType; }
    const QStringList& commands() const { return m_commands; }  // "Open", "Play", "Stop", "Close"

    // Makes the next play report a decoding failure, as a backend without the file's decoder.
    void setUndecodable(bool undecodable) { m_undecodable = undecodable; }

    bool open(const QString& file, const QString& deviceType) override {
        m_commands << QStringLiteral("Open");
        onError = nullptr;
        if (m_broken) return false;
        m_file = file;
        m_deviceType = deviceType;
        m_open = true;
        return true;
    }
    bool play() override {
        m_commands << QStringLiteral("Play");
        m_playing = m_open && !m_undecodable;
        if (m_open && m_undecodable && onError) onError(QStringLiteral("no decoder for ") + m_file);
        return m_open;
    }
    void stop() override {
        m_commands << QStringLiteral("Stop");
        m_playing = false;
    }
    void close() override {
        m_commands << QStringLiteral("Close");
        m_playing = m_open = false;
    }
    bool isPlaying() const override { return m_playing; }

  private:
    bool m_broken = false;
    bool m_undecodable = false;
    bool m_open = false;
    bool m_playing = false;
    QString m_file;
    QString m_deviceType;
    QStringList m_commands;
};

}  // namespace dm
