/*
 * Plays the alert melody for a ring or a new message. Global_PlayPCBuzzle picks the file and its
 * on switch from the settings by header, takes the player's device type from the file extension,
 * and opens the file from a MELODY folder next to the program folder. A failure is reported and
 * returns 0.
 */
#include "Melody.h"

#include "platform/Deskmate.h"
#include "platform/LibFunction.h"
#include "platform/Sound.h"
#include "store/clsWMSetting.h"

#include <QDir>

namespace dm {

QString melodyDeviceType(const QString& file) {
    if (file.endsWith(QStringLiteral(".WAV"), Qt::CaseInsensitive)) return QStringLiteral("WaveAudio");
    if (file.endsWith(QStringLiteral(".MID"), Qt::CaseInsensitive)) return QStringLiteral("Sequencer");
    return QString();
}

Melody::Melody(Deskmate& ctx) : m_ctx(ctx) {}

// Gives 0 without a sound player; otherwise stops and closes whatever is open and gives -1.
int16_t Melody::Global_ClosePCBuzzle() {
    if (!m_ctx.sound) return 0;
    m_ctx.sound->stop();
    m_ctx.sound->close();
    return -1;
}

int16_t Melody::Global_PlayPCBuzzle(const QString& header) {
    if (!m_ctx.sound || !m_ctx.gclsSetting) return 0;
    Sound& sound = *m_ctx.sound;
    // A melody already playing is left to finish and counts as success.
    if (sound.isPlaying()) return -1;
    Global_ClosePCBuzzle();

    const clsWMSetting& setting = *m_ctx.gclsSetting;
    QString file;
    if (header == QStringLiteral("AT+CMGR=")) {
        // A switch other than 1 turns the melody off, which still counts as success.
        if (setting.intNewSMSMelodyStat() != 1) return -1;
        file = setting.strNewSMSMelody();
    } else if (header == QStringLiteral("RING")) {
        if (setting.intNewCallMelodyStat() != 1) return -1;
        file = setting.strNewCallMelody();
    } else {
        return 0;
    }
    const QString deviceType = melodyDeviceType(file);
    if (deviceType.isEmpty()) return 0;
    // With programFolder /opt/dm/bin and file ring.wav, the path becomes /opt/dm/MELODY/ring.wav.
    const QString path = QDir::cleanPath(QDir(m_ctx.programFolder).filePath(QStringLiteral("../MELODY/") + file));
    if (!sound.open(path, deviceType) || !sound.play()) {
        gFunct_ErrorReport(m_ctx, QStringLiteral("Global"), QStringLiteral("Global_PlayPCBuzzle"),
                           {5, QStringLiteral("Sound"), QStringLiteral("The melody cannot be played: ") + path});
        return 0;
    }
    return -1;
}

}  // namespace dm
