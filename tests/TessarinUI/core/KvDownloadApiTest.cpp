/*
 * Drives the kvd_ functions against a substitute download library that serves files from a local
 * folder. The fixture names that folder and a call log in environment variables, publish() fills
 * the folder, and fetch() runs init, download and uninit in turn. The tests add the library to the
 * private program folder themselves, so that one of them can begin without it. Results are judged
 * by status code, by the target file and, in one test, by the log.
 */
#include "ProgramFolder.h"
#include "core/files/KvDownloadApi.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using kvdownload::kvd_cancel;
using kvdownload::kvd_download;
using kvdownload::kvd_get_progress;
using kvdownload::kvd_init;
using kvdownload::kvd_uninit;

class KvDownloadApiTest : public testing::Test
{
protected:
    KvDownloadApiTest()
    {
        // The members are built before this body runs, so the program folder is already in place.
        // Web root, target and log share one new temporary folder, which keeps the files of one
        // test from another.
        const auto dir = testsupport::makeTempDir("download");
        root = QString::fromStdString((dir / "web").string());
        target = QString::fromStdString((dir / "update.ini").string());
        log = QString::fromStdString((dir / "calls.log").string());
        qputenv("TESSARIN_FAKE_DOWNLOAD_ROOT", root.toUtf8());
        qputenv("TESSARIN_FAKE_DOWNLOAD_LOG", log.toUtf8());
    }

    void publish(const QString& relative, const QByteArray& bytes)
    {
        const QString path = root + QLatin1Char('/') + relative;
        // Dropping the last section leaves the folder: for host.example/a.ini that is host.example
        // under the root. The first folder level stands for the host of the URL.
        QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
        QFile file(path);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The update check's sequence; the status of kvd_download, or of kvd_init when that failed.
    int fetch(const QString& url, int* handleSeen = nullptr)
    {
        int handle = 0;
        int status = kvd_init(&handle);
        if (status == 0)
            status = kvd_download(handle, url.toStdWString().c_str(), target.toStdWString().c_str(), 0, 0, 1);
        // A handle of 0 means that init gave none, so there is nothing to release.
        if (handle != 0)
            kvd_uninit(handle);
        if (handleSeen)
            *handleSeen = handle;
        return status;
    }

    ProgramFolder program;
    QString root;
    QString target;
    QString log;
};

TEST_F(KvDownloadApiTest, MissingLibraryFailsAndIsTriedAgain)
{
    // Once the library is loaded, the missing case can no longer be produced in this process.
    if (isLibraryResident("libKvDownload.so"))
        GTEST_SKIP() << "KvDownload was loaded earlier in this process";
    int handle = -1;
    EXPECT_EQ(fetch(QStringLiteral("https://update.example/tessarin/update.ini"), &handle), 1);
    EXPECT_EQ(handle, 0) << "kvd_uninit is not called for a failed init";
    EXPECT_EQ(kvd_cancel(1), 1);
    EXPECT_EQ(kvd_get_progress(1, 0, 0), 1);

    // The library appears only after the failed calls, so the next fetch succeeds only if the
    // earlier failure was not remembered.
    program.addSuiteFile("libKvDownload.so");
    publish(QStringLiteral("update.example/tessarin/update.ini"), "[VERSION]\nProduct Version=2.0.0.1\n");
    EXPECT_EQ(fetch(QStringLiteral("https://update.example/tessarin/update.ini"), &handle), 0);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(readAll(target), QByteArray("[VERSION]\nProduct Version=2.0.0.1\n"));
    // The whole log is compared: the calls made before the library was there must have left no
    // line in it.
    EXPECT_EQ(QString::fromUtf8(readAll(log)),
              QStringLiteral("kvd_init()\nkvd_download(%1, \"https://update.example/tessarin/update.ini\", \"%2\", "
                             "0, 0, 1)\nkvd_uninit(%1)\n")
                  .arg(handle)
                  .arg(target));
}

TEST_F(KvDownloadApiTest, UrlsAndTheirOutcomes)
{
    program.addSuiteFile("libKvDownload.so");
    publish(QStringLiteral("host.example/dir/file name.ini"), "web");
    const QString local = QString::fromStdString((testsupport::makeTempDir("local") / "src.ini").string());
    {
        // The inner scope closes the file, so its bytes are on disk before the library reads it.
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("local");
    }
    struct Case
    {
        QString url;
        int status;
        QByteArray contents;
    };
    // Status 0 is a finished download, 2 a well-formed URL with no file behind it, and 1 a URL
    // that is refused. Scheme and host match in any case, while user, port, query and fragment do
    // not affect the file chosen. Escapes count too: %2e%2e is refused like a plain parent step.
    const Case cases[] = {
        {"http://host.example/dir/file%20name.ini", 0, "web"},
        {"HTTPS://Host.Example:8443/dir/file%20name.ini?x=1#top", 0, "web"},
        {"http://user@host.example/dir/file name.ini", 0, "web"},
        {"file://" + local, 0, "local"},
        {"file://localhost" + local, 0, "local"},
        {"http://host.example/dir/missing.ini", 2, ""},
        {"http://other.example/dir/file%20name.ini", 2, ""},
        {"http://host.example/dir/../../../etc/passwd", 1, ""},
        {"http://host.example/dir/%2e%2e/x", 1, ""},
        {"http://host.example/dir/", 1, ""},
        {"http://host.example/dir/%zz", 1, ""},
        {"ftp://host.example/dir/file%20name.ini", 1, ""},
        {"file://relative/path", 1, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // Without this, the file of the previous case could pass for the result of this one.
        QFile::remove(target);
        EXPECT_EQ(fetch(c.url), c.status);
        // readAll() gives empty bytes for a missing file, so the failing cases expect "".
        EXPECT_EQ(readAll(target), c.contents);
        // No partial file may stay beside the target, whatever the outcome.
        EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList({"*.part-*"}), QStringList());
    }
}

TEST_F(KvDownloadApiTest, CancelEndsTheTransferWithoutAFile)
{
    program.addSuiteFile("libKvDownload.so");
    publish(QStringLiteral("host.example/big.bin"), QByteArray(300 * 1024, 'x'));
    int handle = 0;
    ASSERT_EQ(kvd_init(&handle), 0);
    // The cancel comes before the transfer starts and is kept for the next download on this
    // handle, which then ends with 4.
    EXPECT_EQ(kvd_cancel(handle), 0);
    const std::wstring url = L"http://host.example/big.bin";
    EXPECT_EQ(kvd_download(handle, url.c_str(), target.toStdWString().c_str(), 0, 0, 1), 4);
    EXPECT_FALSE(QFile::exists(target));

    // The cancel ended that transfer only.
    EXPECT_EQ(kvd_download(handle, url.c_str(), target.toStdWString().c_str(), 0, 0, 1), 0);
    EXPECT_EQ(QFileInfo(target).size(), 300 * 1024);
    EXPECT_EQ(kvd_get_progress(handle, 0, 0), 100);
    EXPECT_EQ(kvd_uninit(handle), 0);
    // A released handle is refused with 1, by a second uninit as well as by a download.
    EXPECT_EQ(kvd_uninit(handle), 1);
    EXPECT_EQ(kvd_download(handle, url.c_str(), target.toStdWString().c_str(), 0, 0, 1), 1);
    EXPECT_EQ(kvd_init(nullptr), 1);
}

TEST_F(KvDownloadApiTest, UnwritableTargetIsAWriteFailure)
{
    program.addSuiteFile("libKvDownload.so");
    publish(QStringLiteral("host.example/a.ini"), "a");
    int handle = 0;
    ASSERT_EQ(kvd_init(&handle), 0);
    // The source is published and only the target's folder is missing, so 3 can come from the
    // writing side alone.
    const std::wstring into = (root + "/no/such/folder/a.ini").toStdWString();
    EXPECT_EQ(kvd_download(handle, L"http://host.example/a.ini", into.c_str(), 0, 0, 1), 3);
    kvd_uninit(handle);
}

} // namespace
