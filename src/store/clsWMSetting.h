#pragma once

#include "platform/LibFunction.h"

#include <QString>
#include <cstdint>

namespace dm {

// The user's settings: the one row of TblSetting, read by Query at start-up and saved by the
// Update operations through the shared connection Deskmate::db.
class clsWMSetting {
  public:
    explicit clsWMSetting(Deskmate& ctx) : m_ctx(ctx) {}

    // "0" English, "1" simplified Chinese, "2" traditional Chinese, "3" Thai, "4" Hebrew.
    const QString& strLanguage() const { return m_strLanguage; }
    void setStrLanguage(const QString& value) { m_strLanguage = value; }
    const QString& strNewCallMelody() const { return m_strNewCallMelody; }
    void setStrNewCallMelody(const QString& value) { m_strNewCallMelody = value; }
    int16_t intNewCallMelodyStat() const { return m_intNewCallMelodyStat; }
    void setIntNewCallMelodyStat(int16_t value) { m_intNewCallMelodyStat = value; }
    const QString& strNewSMSMelody() const { return m_strNewSMSMelody; }
    void setStrNewSMSMelody(const QString& value) { m_strNewSMSMelody = value; }
    int16_t intNewSMSMelodyStat() const { return m_intNewSMSMelodyStat; }
    void setIntNewSMSMelodyStat(int16_t value) { m_intNewSMSMelodyStat = value; }

    void InitClassMelodyLanguage();
    bool Query();
    bool UpdateMelody();
    // The new language is stored for the next start; strLanguage keeps the running one.
    bool UpdateLanguage(int16_t language);

    const QString& FaxApp() const { return m_FaxApp; }
    void setFaxApp(const QString& value) { m_FaxApp = value; }
    bool UpdateFaxApp(const QString& path);

    int16_t DoubleByte() const { return m_DoubleByte; }
    // Stores the value and saves it.
    void setDoubleByte(int16_t value);

  private:
    bool failed(const QString& routine, const ErrInfo& err);

    Deskmate& m_ctx;
    QString m_sql;
    QString m_strLanguage;
    QString m_strNewCallMelody;
    QString m_strNewSMSMelody;
    int16_t m_intNewCallMelodyStat = 0;
    int16_t m_intNewSMSMelodyStat = 0;
    QString m_FaxApp;
    int16_t m_DoubleByte = 0;
};

}  // namespace dm
