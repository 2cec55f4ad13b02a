/*
 * Recognises HTML exports and counts their records. Both work objects go through parseRecordFile:
 * CParseFileExec reads one file fully and emits its count and type in the form CParseFileResult's
 * slot takes, while CValidInFilesExec makes the quick check on file after file until one matches.
 */
#include "transfer/RecordFileJobs.h"

#include "core/controller/DataCategory.h"

#include "IOSInfoParser/IOSInfoParser.h"
#include "IOSInfoParser/KvHtmlInfoParser.h"

int parseRecordFile(const QString& path, int* count, bool quick)
{
    CKvHtmlInfoParser parser;
    const std::wstring file = path.toStdWString();
    int type = DT_None;
    if (quick) {
        if (!parser.ParseHtml(file, &type))
            return DT_None;
        if (count)
            *count = 1;
        return type;
    }
    int records = 0;
    if (!parser.ParseHtml(file, &type, &records))
        return DT_None;
    if (count)
        *count = records;
    return type;
}

QStringList withContinuationPages(const QStringList& files)
{
    QStringList all;
    for (const QString& file : files) {
        all << file;
        if (!CKvHtmlInfoParser::isHtmlFileName(file.toStdWString()))
            continue;
        const std::vector<std::string> series = exportPageSeries(file.toStdString());
        for (auto page = series.begin() + 1; page != series.end(); ++page) {
            const QString path = QString::fromStdString(*page);
            // Looking in files too keeps a page chosen by the user at its own place: contact.html,
            // note.html, contact-2.html stays in that order.
            if (!files.contains(path) && !all.contains(path))
                all << path;
        }
    }
    return all;
}

CParseFileExec::CParseFileExec() : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CParseFileExec::run(QString path)
{
    int count = 0;
    const int type = parseRecordFile(path, &count, false);
    const bool recognised = fileTypeInfoByType(type).dataType != DT_None;
    // A cancel holds back the signal but not the return value, so 0 tells of an export, not of a
    // result sent.
    if (recognised && !isCanceled())
        emit sigEmitResult(count, type);
    return recognised ? 0 : 1;
}

void CParseFileResult::onGetResult(int c, int t)
{
    count = c;
    type = t;
}

quint64 CValidInFilesExec::run(int dataType, std::list<QString> files)
{
    // -1 is what every file that is no export answers.
    if (dataType == DT_None)
        return NoneFound;
    for (const QString& file : files) {
        int count = 0;
        if (parseRecordFile(file, &count, true) == dataType)
            return 0;
        // Tested after the file, so a match in the file just read still counts.
        if (isCanceled())
            break;
    }
    return NoneFound;
}
