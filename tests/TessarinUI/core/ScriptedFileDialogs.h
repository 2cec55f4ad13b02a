#pragma once

// File and folder dialogs that answer from a script: each dialog takes the
// next answer ("" for a cancelled one; "a|b" for several files) and records
// which dialog it was, where it started and the filter it was given.
// Installed into CDefaultDirDialog for as long as the object lives.

#include "core/files/DefaultDirDialog.h"

#include <functional>

class ScriptedFileDialogs : public IFileDialogRunner
{
public:
    ScriptedFileDialogs() { CDefaultDirDialog::instance().setRunner(this); }
    ~ScriptedFileDialogs() override { CDefaultDirDialog::instance().setRunner(nullptr); }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    QStringList answers;
    // "file", "files" or "folder" per dialog.
    QStringList kinds;
    QStringList startDirs;
    QStringList filters;
    // Runs while each dialog is open.
    std::function<void()> whileOpen;

    QString openFileName(QWidget*, const QString&, const QString& startDir, const QString& filter, QString*,
                         QFileDialog::Options) override;
    QStringList openFileNames(QWidget*, const QString&, const QString& startDir, const QString& filter, QString*,
                              QFileDialog::Options) override;
    QString existingDirectory(QWidget*, const QString&, const QString& startDir, QFileDialog::Options) override;

private:
    QString next(const char* kind, const QString& startDir, const QString& filter);
};
