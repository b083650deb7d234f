/*
 * Plays a melody file through QMediaPlayer and QAudioOutput. open() builds a fresh player for each
 * file. play(), stop() and isPlaying() act on that player, and close() releases it. Failures go to
 * the error file through fail(), and errors reported during playback are also passed to onError.
 */
#include "QtSound.h"

#include "LibFunction.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace dm {

QtSound::QtSound(const Deskmate& ctx) : m_ctx(ctx) {}

QtSound::~QtSound() = default;

// Each failure is written under the module "Sound", with QMediaPlayer as the source.
void QtSound::fail(const QString& routine, int number, const QString& description) const {
    gFunct_ErrorReport(m_ctx, QStringLiteral("Sound"), routine, {number, QStringLiteral("QMediaPlayer"), description});
}

bool QtSound::open(const QString& file, const QString& deviceType) {
    // Opening again releases the previous player. onError is cleared, so a caller has to set it
    // after open.
    close();
    onError = nullptr;
    if (!QFileInfo(file).isFile()) {
        fail(QStringLiteral("open"), 1,
             QStringLiteral("No melody file ") + file + QStringLiteral(" (") + deviceType + u')');
        return false;
    }
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    // Without a backend, close() releases the output and player just created, and play() then
    // returns false.
    if (!m_player->isAvailable()) {
        fail(QStringLiteral("open"), 1, QStringLiteral("No media backend"));
        close();
        return false;
    }
    m_player->setAudioOutput(m_output.get());
    // The connection's context is the player, so it ends when close() destroys the player. Errors
    // are reported as routine "play" with the player's error number.
    QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
                     [this](QMediaPlayer::Error error, const QString& text) {
                         fail(QStringLiteral("play"), error, text);
                         if (onError) onError(text);
                     });
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    return true;
}

bool QtSound::play() {
    if (!m_player) return false;
    m_player->play();
    // Playback starts asynchronously, so only an error already known at this point returns false.
    // Later decoding errors arrive through errorOccurred.
    return m_player->error() == QMediaPlayer::NoError;
}

void QtSound::stop() {
    if (m_player) m_player->stop();
}

void QtSound::close() {
    // Stopping first ends playback before the player and its output are destroyed.
    stop();
    m_player.reset();
    m_output.reset();
}

bool QtSound::isPlaying() const {
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

}  // namespace dm
