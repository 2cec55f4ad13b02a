#pragma once

// Whether PC files are the program's own HTML exports of bookmarks, notes
// or contacts, and how many records they hold: the shared check and the two
// work objects that run it on a worker thread.

#include "core/tasks/BaseExec.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <list>

// The data type of the export the file is (DT_SafariBookmark, DT_Note,
// DT_Contact) or -1. The quick form only recognises the page and counts 1;
// the full form reads its records and counts them. count is left unchanged
// when the file is not an export.
int parseRecordFile(const QString& path, int* count, bool quick);

// The files with the pages that continue each page among them (an export
// too large for one page, "contact.html" followed by "contact-2.html"...),
// each after its page unless the files hold it already.
QStringList withContinuationPages(const QStringList& files);

// Reads one file fully. run() emits sigEmitResult(count, type) for an
// export (unless cancelled) and returns 0; 1 for any other file.
class CParseFileExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    CParseFileExec();
    quint64 run(QString path);

signals:
    void sigEmitResult(int cnt, int type);
};

// Keeps what CParseFileExec found; count 0 and type -1 until then.
class CParseFileResult : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    int count = 0;
    int type = -1;

public slots:
    void onGetResult(int c, int t);
};

// Whether any of the files is an export of one data type, by the quick
// check, stopping at the first that is. run() returns 0 then, and all bits
// set when none is or the run was cancelled.
class CValidInFilesExec : public CBaseExecClass
{
public:
    static constexpr quint64 NoneFound = ~quint64(0);
    quint64 run(int dataType, std::list<QString> files);
};
