/*
 * Gives each test its own program folder inside a fresh temporary directory, with a Deskmate
 * context pointed at its bin folder and a FakePrompter in place of real prompts. The helpers read
 * and write files there; events and errors read the logs named after ctx.baseName, giving an empty
 * string while a log does not exist.
 */
#pragma once

#include "platform/Deskmate.h"
#include "platform/FakePrompter.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace dm::test {

// A temporary program tree <tmp>/bin + <tmp>/DB and a fresh context pointing at it.
struct TempProgram {
    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
    Deskmate ctx;
    std::shared_ptr<FakePrompter> prompter = std::make_shared<FakePrompter>();

    TempProgram() {
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("DB"));
        ctx.programFolder = dir.filePath(QStringLiteral("bin"));
        ctx.prompter = prompter;
    }

    QString binFile(const QString& name) const { return ctx.programFolder + u'/' + name; }

    QString read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString events() const { return read(binFile(ctx.baseName + QStringLiteral(".event"))); }
    QString errors() const { return read(binFile(ctx.baseName + QStringLiteral(".err"))); }

    void write(const QString& path, const QByteArray& content) const {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
    }
};

}  // namespace dm::test
