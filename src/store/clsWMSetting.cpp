/*
 * Reads and writes the single row of TblSetting through Deskmate::db, and every access first
 * checks that the connection exists. Query clears the melody and language members, then copies the
 * row's columns into them, parsing the melody states with leadingNumber. UpdateMelody writes the
 * melody members back through an editable recordset, while the language, fax application and
 * double-byte flag are saved with UPDATE statements that have no WHERE clause and so touch every
 * row. Errors are traced and reported through gFunct_ErrorReport under this module's name.
 */
#include "clsWMSetting.h"

#include "clsWMDBConnect.h"
#include "platform/LibFunction.h"
#include "platform/Prompter.h"

#include <QRegularExpression>

namespace dm {

namespace {

const QString kModule = QStringLiteral("clsWMSetting");

// The number a text starts with, 0 when it starts with none (a null field reads as 0).
int16_t leadingNumber(const QVariant& field) {
    // Static so the pattern is compiled once. " 12abc" gives 12, "-3" gives -3, and "abc" or an
    // empty field gives 0.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?\d+)"));
    // An empty capture converts to 0; a number outside the int16_t range does not keep its value
    // after the cast.
    return int16_t(number.match(gFunct_CheckNull(field)).captured().trimmed().toInt());
}

ErrInfo noRecordset(const Deskmate& ctx) {
    // Without a connection an error 91 with its own description is built, so the report still has
    // a number and text.
    return ctx.db ? ctx.db->lastError() : ErrInfo{91, kModule, QStringLiteral("the database is not open")};
}

}  // namespace

bool clsWMSetting::failed(const QString& routine, const ErrInfo& err) {
    gFunct_ErrorReport(m_ctx, kModule, routine, err);
    return false;
}

void clsWMSetting::InitClassMelodyLanguage() {
    m_strLanguage.clear();
    m_strNewCallMelody.clear();
    m_strNewSMSMelody.clear();
    m_intNewCallMelodyStat = 0;
    m_intNewSMSMelodyStat = 0;
}

bool clsWMSetting::Query() {
    gFunct_TraceLine(m_ctx, QStringLiteral("clsWMSetting.Query: begins"), 2);
    InitClassMelodyLanguage();
    m_sql = QStringLiteral("SELECT * FROM TblSetting ");
    auto rs = m_ctx.db ? m_ctx.db->QueryRecordset(m_sql) : nullptr;
    auto fail = [&](const ErrInfo& err) {
        gFunct_TraceLine(m_ctx, QStringLiteral("#Error@clsWMSetting.Query:") + err.description, 0);
        return failed(QStringLiteral("Query"), err);
    };
    if (!rs) return fail(noRecordset(m_ctx));

    // An empty table is not an error: the melody and language members stay cleared, the fax
    // application and double-byte flag keep their earlier values, and true is returned.
    if (rs->RecordCount() < 1) {
        gFunct_TraceLine(m_ctx, QStringLiteral("clsWMSetting.Query --> Recordcount <= 0!!"), 1);
    } else {
        auto step = [&](int n) { gFunct_TraceLine(m_ctx, QStringLiteral("clsWMSetting.Query: %1").arg(n), 2); };
        step(2);
        m_strLanguage = gFunct_CheckNull(rs->Fields(QStringLiteral("SettingLanguage")));
        step(3);
        m_intNewCallMelodyStat = leadingNumber(rs->Fields(QStringLiteral("SettingNewCallstat")));
        step(4);
        m_intNewSMSMelodyStat = leadingNumber(rs->Fields(QStringLiteral("SettingNewSMSstat")));
        step(5);
        m_strNewCallMelody = gFunct_CheckNull(rs->Fields(QStringLiteral("SettingNewCallMelody")));
        step(6);
        m_strNewSMSMelody = gFunct_CheckNull(rs->Fields(QStringLiteral("SettingNewSMSMelody")));
        step(7);
        m_FaxApp = gFunct_CheckNull(rs->Fields(QStringLiteral("SettingFaxApp")));
        step(8);
        const QVariant doubleByte = rs->Fields(QStringLiteral("DoubleByte"));
        // A null DoubleByte stops the read with error 94 after the other members are already set,
        // and Query returns false.
        if (doubleByte.isNull()) return fail({94, kModule, QStringLiteral("Invalid use of Null: DoubleByte")});
        // setDoubleByte also writes the value back to the table, so every successful Query runs an
        // UPDATE as well.
        setDoubleByte(int16_t(doubleByte.toInt()));
        step(9);
    }
    gFunct_TraceLine(m_ctx, QStringLiteral("clsWMSetting.Query: ends normally"), 2);
    return true;
}

bool clsWMSetting::UpdateMelody() {
    m_sql = QStringLiteral("SELECT * FROM TblSetting ");
    auto rs = m_ctx.db ? m_ctx.db->QueryRecordset(m_sql) : nullptr;
    if (!rs) return failed(QStringLiteral("UpdateMelody"), noRecordset(m_ctx));
    // The && chain stops at the first failing setField, so Update runs only when all four fields
    // were set; the states are stored as text.
    const bool ok = rs->setField(QStringLiteral("SettingNewCallStat"), QString::number(m_intNewCallMelodyStat)) &&
                    rs->setField(QStringLiteral("SettingNewCallMelody"), m_strNewCallMelody.trimmed()) &&
                    rs->setField(QStringLiteral("SettingNewSMSStat"), QString::number(m_intNewSMSMelodyStat)) &&
                    rs->setField(QStringLiteral("SettingNewSMSMelody"), m_strNewSMSMelody.trimmed()) && rs->Update();
    return ok || failed(QStringLiteral("UpdateMelody"), rs->lastError());
}

bool clsWMSetting::UpdateLanguage(int16_t language) {
    const int16_t rows = m_ctx.db ? m_ctx.db->ExecuteSQL(QStringLiteral("UPDATE TblSetting SET SettingLanguage = ?"),
                                                         {QString::number(language)})
                                  : -1;
    // Zero rows counts as failure, as it does when the table is empty; of the save methods, only
    // this one shows a message.
    if (rows >= 1) return true;
    gFunct_DispMsg(m_ctx, Get_Text(m_ctx, QStringLiteral("MSG_UPDATE_DB_FAILED")), Prompter::Critical, 1);
    return false;
}

bool clsWMSetting::UpdateFaxApp(const QString& path) {
    // Bound, so that a path with an apostrophe is stored as typed; a row not written is a failure.
    return m_ctx.db && m_ctx.db->ExecuteSQL(QStringLiteral("update tblsetting set settingfaxapp = ?"), {path}) >= 1;
}

void clsWMSetting::setDoubleByte(int16_t value) {
    m_DoubleByte = value;
    // The result of the write is not checked: the member changes even when the save fails or there
    // is no connection.
    if (m_ctx.db) m_ctx.db->ExecuteSQL(QStringLiteral("update tblsetting set doublebyte = ?"), {value});
}

}  // namespace dm
