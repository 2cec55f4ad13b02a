/*
 * Answers file dialogs from a prepared list instead of showing them. Each call passes through
 * next(), which records the kind, start folder and filter at matching positions.
 */
#include "ScriptedDialogs.h"

QString ScriptedDialogs::openFileName(QWidget*, const QString&, const QString& startDir, const QString& filter,
                                      QString*, QFileDialog::Options)
{
    return next("file", startDir, filter);
}

QStringList ScriptedDialogs::openFileNames(QWidget*, const QString&, const QString& startDir, const QString& filter,
                                           QString*, QFileDialog::Options)
{
    const QString answer = next("files", startDir, filter);
    // One answer holds several names: "a|b" gives two files.
    return answer.isEmpty() ? QStringList() : answer.split(QLatin1Char('|'));
}

QString ScriptedDialogs::existingDirectory(QWidget*, const QString&, const QString& startDir, QFileDialog::Options)
{
    return next("folder", startDir, QString());
}

QString ScriptedDialogs::next(const char* kind, const QString& startDir, const QString& filter)
{
    kinds << QLatin1String(kind);
    startDirs << startDir;
    filters << filter;
    // The hook runs before the answer is taken, so it can still supply one.
    if (whileOpen)
        whileOpen();
    return answers.isEmpty() ? QString() : answers.takeFirst();
}
