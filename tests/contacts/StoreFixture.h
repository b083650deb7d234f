/*
 * Gives store tests a context whose program folder is bin inside a temporary directory, with a DB
 * folder beside it, a virtual clock, a FakePrompter, and a freshly created and opened main
 * database. SetUp must finish before store or storeOutlook runs, since both write through ctx.db.
 * The temporary directory and everything in it are removed with the fixture.
 */
#pragma once

#include "platform/Clock.h"
#include "platform/Deskmate.h"
#include "platform/FakePrompter.h"
#include "store/DbSchema.h"
#include "store/clsWMContact.h"
#include "store/clsWMDBConnect.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace dm {

// A program folder with a fresh main database, a virtual clock and a scripted prompter.
class StoreFixture : public ::testing::Test {
  protected:
    // A failed ASSERT ends SetUp, and gtest then skips the test body, so no test runs without its
    // folders or database.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QDir(m_dir.path()).mkpath(QStringLiteral("DB"));
        ctx.programFolder = m_dir.path() + QStringLiteral("/bin");
        ctx.clock = std::make_shared<VirtualClock>();
        ctx.prompter = prompter;
        ctx.gcolText.insert(QStringLiteral("UNKNOWN"), QStringLiteral("Unknown"));
        ASSERT_TRUE(createMainDatabase(mainDatabasePath(ctx)));
        ctx.db = std::make_shared<clsWMDBConnect>(ctx);
        ASSERT_TRUE(ctx.db->OpenDB());
    }

    // Stores one contact; PC contacts get the next free ID.
    void store(const QString& loc, const QString& id, const QString& name, const QString& number) {
        clsWMContact c(ctx);
        c.append({loc, id, name, number, QStringLiteral("129")});
        // A failed ASSERT in a void helper returns only from the helper, so the calling test
        // carries on after a failed insert.
        ASSERT_TRUE(c.InsertDB());
    }
    void storeOutlook(const QString& name, const QString& number) {
        // Inserts one address-book row straight into kooltuo, and requires exactly one row to be
        // changed.
        ASSERT_EQ(ctx.db->ExecuteSQL(QStringLiteral("insert into kooltuo (typ, nm, nu, fid) values (9519, ?, ?, 1)"),
                                     {name, number}),
                  1);
    }

    Deskmate ctx;
    // The same object as ctx.prompter, so tests read from here what was shown.
    std::shared_ptr<FakePrompter> prompter = std::make_shared<FakePrompter>();

  private:
    QTemporaryDir m_dir;
};

}  // namespace dm
