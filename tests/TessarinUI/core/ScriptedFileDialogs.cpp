/*
 * Stands in for the file dialogs with queued answers, used up in order. All three calls go through
 * next(), which logs the request first; an empty queue gives a null string, like a cancelled
 * dialog.
 */
#include "ScriptedFileDialogs.h"

QString ScriptedFileDialogs::openFileName(QWidget*, const QString&, const QString& startDir, const QString& filter,
                                          QString*, QFileDialog::Options)
{
    return next("file", startDir, filter);
}

QStringList ScriptedFileDialogs::openFileNames(QWidget*, const QString&, const QString& startDir, const QString& filter,
                                               QString*, QFileDialog::Options)
{
    const QString answer = next("files", startDir, filter);
    // Splitting an empty string would give a list with one empty name, so that case is handled
    // apart.
    return answer.isEmpty() ? QStringList() : answer.split(QLatin1Char('|'));
}

QString ScriptedFileDialogs::existingDirectory(QWidget*, const QString&, const QString& startDir, QFileDialog::Options)
{
    return next("folder", startDir, QString());
}

QString ScriptedFileDialogs::next(const char* kind, const QString& startDir, const QString& filter)
{
    kinds << QLatin1String(kind);
    startDirs << startDir;
    filters << filter;
    if (whileOpen)
        whileOpen();
    return answers.isEmpty() ? QString() : answers.takeFirst();
}
