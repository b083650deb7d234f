/*
 * Hands each write to the modem with the speed from the settings' first field, or 0 when
 * unreadable.
 */
#include "ModemLine.h"

namespace dm::sim {

void ModemLine::received(const QByteArray& bytes, const QString& settings) {
    bool ok = false;
    const int baud = settings.section(u',', 0, 0).trimmed().toInt(&ok);
    m_baud = ok ? baud : 0;
    m_modem.receive(bytes, m_baud);
}

}  // namespace dm::sim
