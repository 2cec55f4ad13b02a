#pragma once

// CDownLoadData: one video download as the download page sees it, and the
// reading of the device library's progress record into it.

#include <QList>
#include <QMetaType>
#include <QString>

struct TaskProgressRecord;

// What a row shows. Failed and finished are final: only a new download of
// the same task (redownload) leaves failed.
enum EDownloadState : int
{
    DS_Analyzing = 0, // new or reset, or downloading with no bytes yet
    DS_Preparing = 1, // phase "initial"
    DS_Failed = 2, // failed, cancelled, device removed, unfinished in the history
    DS_Finished = 3,
    DS_Downloading = 4, // downloading or copying onto the device
    DS_Converting = 5, // transcoding for the device
};

struct CDownLoadData
{
    // A blank record: no task (id -1).
    CDownLoadData() = default;
    // A new download: analysing, nothing known yet.
    CDownLoadData(const QString& url, int taskId, int deviceId, const QString& folder);

    bool isFinal() const { return state == DS_Failed || state == DS_Finished; }

    QString url;
    QString fileName; // empty until the device library knows it
    QString thumbnailPath; // a picture file of the video; empty until known
    QString folder; // the PC folder, or the staging folder for a device
    int progress = 0;
    int maximum = 100; // 0 is drawn as 100
    qint64 size = 0; // bytes; 0 until known
    int taskId = -1;
    int deviceId = 0; // -1 for the PC
    int state = DS_Analyzing;
    QString failure; // failed: the downloader's word of why; empty when it gave none
    bool failureAsked = false; // the library was asked for failure
    bool converted = false; // the task was seen transcoding
    bool polling = false; // its worker has started it; only such rows are polled
};

Q_DECLARE_METATYPE(CDownLoadData)

// "CDownLoadData" and "QList<CDownLoadData>"; idempotent.
void registerDownloadMetaTypes();

// Applies one progress record of the row's task: progress and maximum, the
// conversion flag and the state. True when it made the row finished.
//  PC: the record's amounts, scaled together into int range.
//  Device: 0-70 downloading, 70-90 converting, then the copy onto the
//  device up to 100 (from 70 when there was no conversion).
bool applyProgress(CDownLoadData& row, const TaskProgressRecord& record);

// What a failed row says: "Download failed", with the reason when the
// downloader gave one: that the site could not be reached, or the
// downloader's own message, shortened to what tells a person something.
QString downloadFailedText(const QString& failure);

// The row's percentage as shown: "33.3333%", "50%".
QString percentText(int progress, int maximum);
