#pragma once

// Runs a helper program without a window and waits a bounded time for it.

#include <QString>
#include <QStringList>

// Starts program with arguments (no shell, output discarded) and waits up to
// waitMs for it to end; a program still running then is ended. 0 once it
// started, 1 when it could not be started (logged).
int runHiddenAndWait(const QString& program, const QStringList& arguments, int waitMs = 6000);
