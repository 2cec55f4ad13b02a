#pragma once

// The device side of the contact editor: the records of one contact
// (ContactBaseInfo, Info), their reads and writes (CContactOperation) and
// the work object that saves an edited contact (CSaveExec). A contact has
// five attributes of its own and one child per phone number
// ("PHONE_NUMBER") and per e-mail address ("EMAIL_ADDRESS"), each with
// "TYPE", "VALUE" and, for a label of its own, "LABEL" (TYPE "other").

#include "DevBridgeTypes.h"
#include "core/tasks/BaseExec.h"

#include <list>
#include <string>

struct ContactBaseInfo
{
    CKvID id; // the contact, when read from the device
    std::wstring firstName; // "FIRST_NAME"
    std::wstring lastName; // "LAST_NAME"
    std::wstring company; // "COMPANY_NAME"
    std::wstring notes; // "NOTES"
    CKvID image; // "IMAGE": the encoded picture; empty without one
};

// One phone or e-mail row.
struct Info
{
    CKvID id; // the row's full id; empty for a row not yet on the device
    std::wstring type; // "home", "work" or the row's own label
    std::wstring value; // the number or the address
};

enum ContactRowKind
{
    PhoneRows = 0,
    EmailRows = 1
};

class CContactOperation
{
public:
    CContactOperation() = default;
    explicit CContactOperation(const CKvID& contact) : m_id(contact) { }

    CKvID id() const { return m_id; }

    // Creates a contact with info's values under parent; answers its id
    // relative to parent, empty when the creation failed (status tells why).
    static CKvID create(const CKvID& parent, const ContactBaseInfo* info, DevBridgeStatus* status = nullptr);

    // All fields empty when the read fails.
    ContactBaseInfo getBaseInfo() const;
    // Writes all five attributes; an empty image clears the picture.
    DevBridgeStatus setBaseInfo(const ContactBaseInfo& info) const;

    // The rows in the device's order; a row that cannot be read ends the list.
    std::list<Info> getInfoList(int rowKind) const;
    std::list<Info> getPhoneNumberList() const { return getInfoList(PhoneRows); }
    std::list<Info> getEmailAddressList() const { return getInfoList(EmailRows); }

    // Deletes the removed rows, updates every row that has an id and
    // creates every row that has none; the first failure's status, else 0.
    DevBridgeStatus setInfoList(int rowKind, const std::list<CKvID>& removedIds, const std::list<Info>& rows) const;
    DevBridgeStatus setPhoneNumberList(const std::list<CKvID>& removedIds, const std::list<Info>& rows) const
    {
        return setInfoList(PhoneRows, removedIds, rows);
    }
    DevBridgeStatus setEmailAddressList(const std::list<CKvID>& removedIds, const std::list<Info>& rows) const
    {
        return setInfoList(EmailRows, removedIds, rows);
    }

    // The number of rows of a kind; with excludeDeleted, without the rows
    // deleted but not yet committed.
    int infoCount(int rowKind, bool excludeDeleted) const;
    int phoneNumberCount(bool excludeDeleted) const { return infoCount(PhoneRows, excludeDeleted); }
    int emailAddressCount(bool excludeDeleted) const { return infoCount(EmailRows, excludeDeleted); }

private:
    CKvID m_id;
};

// Saves one contact on a worker thread. It asks the dialog for the edited
// values through its three signals, which the dialog connects blocking
// queued, so the widgets are read on the GUI thread only.
class CSaveExec : public CDeviceBaseExec
{
    Q_OBJECT
public:
    // Bound to no device: a device going offline does not stop a save.
    CSaveExec() : CDeviceBaseExec(CKvID(-1)) { }

    // The first failed write's status, else the commit's; StatusSaveStopped,
    // with nothing written, when the editor stopped it before it answered.
    quint64 save(CContactOperation contact, std::list<CKvID> removedPhoneIds, std::list<CKvID> removedEmailIds);

    // Held by the dialog slot that answers a question, so that a thread
    // sanitizer sees the question handed to the GUI thread and the answer
    // handed back (Qt's blocking queued call, which orders them, is hidden
    // from it).
    class AnswerScope
    {
    public:
        explicit AnswerScope(QObject* exec);
        ~AnswerScope();
        AnswerScope(const AnswerScope&) = delete;
        AnswerScope& operator=(const AnswerScope&) = delete;

    private:
        QObject* m_exec;
    };

signals:
    void sigGetBaseInfo(ContactBaseInfo* info);
    void sigGetPhoneNumberList(std::list<Info>& rows);
    void sigGetEmailAddressList(std::list<Info>& rows);

private:
    // Emits one question and waits for the dialog's answer.
    template <typename Signal, typename Answer>
    void ask(Signal signal, Answer&& answer);
};
