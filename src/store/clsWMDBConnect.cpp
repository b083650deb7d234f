/*
 * Wraps one SqlConnection so that every failure of opening, executing or querying is reported
 * through gFunct_ErrorReport under this module's name before the caller sees -1, false or a null
 * pointer. OpenDB opens the main database found beside the program folder and, when a prompter is
 * set, also shows the error in a critical message box. The destructor calls CloseDB, so the
 * connection is closed even without an explicit call. Timestamps written by the store classes come
 * from GetCurrentDate, which uses the injected clock when there is one.
 */
#include "clsWMDBConnect.h"

#include "platform/Clock.h"
#include "platform/Prompter.h"

#include <QDir>

namespace dm {

namespace {
const QString kModule = QStringLiteral("clsWMDBConnect");

QString dbFolder(const Deskmate& ctx) {
    // cleanPath folds the "..": a program folder of /app/bin gives /app/DB.
    return QDir::cleanPath(ctx.programFolder + QStringLiteral("/../DB"));
}
}  // namespace

QString mainDatabasePath(const Deskmate& ctx) {
    return dbFolder(ctx) + QStringLiteral("/TM4470.mdb");
}

QString codePageDatabasePath(const Deskmate& ctx) {
    return dbFolder(ctx) + QStringLiteral("/tm4470_.mdb");
}

clsWMDBConnect::clsWMDBConnect(Deskmate& ctx) : m_ctx(ctx) {}

clsWMDBConnect::~clsWMDBConnect() {
    CloseDB();
}

QString clsWMDBConnect::GetCurrentDate() const {
    // The context's clock is preferred so that timestamps can be controlled; without one the
    // system time is used.
    const QDateTime now = m_ctx.clock ? m_ctx.clock->now() : QDateTime::currentDateTime();
    return now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

int16_t clsWMDBConnect::ExecuteSQL(const QString& statement, const QVariantList& values) {
    const qint64 rows = m_conn.execute(statement, values);
    if (rows < 0) {
        gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("ExecuteSQL"), m_conn.lastError());
        return -1;
    }
    // Counts above 32767 are clamped rather than wrapped, so a large change never reads as the
    // negative error code.
    return int16_t(std::min<qint64>(rows, INT16_MAX));
}

void clsWMDBConnect::CloseRecordSet(std::shared_ptr<Recordset>& recordset) {
    recordset.reset();
}

bool clsWMDBConnect::OpenDB() {
    if (m_conn.open(mainDatabasePath(m_ctx))) return true;
    const ErrInfo& err = m_conn.lastError();
    if (m_ctx.prompter)
        m_ctx.prompter->messageBox(Get_Text(m_ctx, QStringLiteral("MSG_OPEN_DB_ERR")) + QStringLiteral("\r(") +
                                       QString::number(err.number) + QStringLiteral(") ") + err.description,
                                   Prompter::Critical, Get_Text(m_ctx, QStringLiteral("VANTOR_DESKMATE")));
    gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("OpenDB"), err);
    return false;
}

bool clsWMDBConnect::CloseDB() {
    m_conn.close();
    return true;
}

std::shared_ptr<Recordset> clsWMDBConnect::QueryRecordset(const QString& statement, const QVariantList& values) {
    auto recordset = m_conn.query(statement, values);
    if (!recordset) gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("QueryRecordset"), m_conn.lastError());
    return recordset;
}

std::unique_ptr<SqlStatement> clsWMDBConnect::QueryRows(const QString& statement, const QVariantList& values) {
    auto rows = m_conn.cursor(statement, values);
    if (!rows) gFunct_ErrorReport(m_ctx, kModule, QStringLiteral("QueryRows"), m_conn.lastError());
    return rows;
}

}  // namespace dm
