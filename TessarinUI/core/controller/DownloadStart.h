#pragma once

// What building the video download page asks of the device library before it
// starts: the download data folder, then the download history read on a
// thread of its own. The object waits for that thread when destroyed.

#include <QThread>

class CDownloadStart
{
public:
    CDownloadStart();
    ~CDownloadStart();
    CDownloadStart(const CDownloadStart&) = delete;
    CDownloadStart& operator=(const CDownloadStart&) = delete;

    // The folder handed to the device library: the application-data folder and "/".
    static QString downloadDataDir();

private:
    std::unique_ptr<QThread> m_historyThread;
};
