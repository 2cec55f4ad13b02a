#pragma once

// The trust question: the user accepts "Trust" on the device and clicks OK;
// CDoTrustExec then keeps opening the device until it answers.

#include "core/tasks/BaseExec.h"
#include "core/tasks/IDObj.h"
#include "widgets/SyncDlg.h"

#include <condition_variable>
#include <mutex>

class QLayout;

// The trust picture of the interface language and the two instructions
// naming the device, as a new vertical layout for the caller to add.
QLayout* createTrustLayout(int device);

// Opens the device until it is open (0), reports the Apple software on the
// PC too old (TRUST_E_APPLE_SOFTWARE_TOO_OLD) or the task is cancelled (1).
// Other answers, "trust still pending" among them, are retried after a pause.
class CDoTrustExec : public CDeviceBaseExec
{
    Q_OBJECT
public:
    static constexpr int RetryPauseMs = 300;

    explicit CDoTrustExec(const CKvID& device);

    quint64 run(int device);
    void cancel() override;

private:
    // Waits the retry pause; false when cancelled meanwhile.
    bool pause();

    std::mutex pauseMutex;
    std::condition_variable wake;
};

// exec(): 1 when the device opened; 0 after Abort, Esc, the device's
// removal or a failed work; -1 after the title bar's close button. Each way
// is recorded as the usage action "trust_device" "ok", "abort" or "close".
class CTrustDlg : public CSyncDlg, public CIDObj
{
    Q_OBJECT
public:
    CTrustDlg(const CKvID& device, QWidget* parent);

    // The last work ended with the code of Apple software that is too old.
    bool isAppleSoftwareTooOld() const { return appleSoftwareTooOld; }

public slots:
    void hook() override;
    void onCancel() override;
    void onOk() override;
    quint64 work() override;
    void onClose() override;
    void onDevOffline(int device);

private:
    bool appleSoftwareTooOld = false;
};
