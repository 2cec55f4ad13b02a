/*
 * Translates between a contact's stored records and the plain structures the editor works with,
 * and runs the save that writes them back. CSaveExec::save() fetches the base fields, phone rows
 * and e-mail rows from the editor one after the other, writes each group, then commits. Since
 * editor and worker sit on different threads, each question passes the exec across and back with
 * handOver() and takeOver().
 */
#include "editors/ContactOperation.h"

#include "core/device/DeviceGateway.h"

#include "editors/RecordAccess.h"

#include "ThreadHandOver.h"

namespace {

// The order is a contract: baseValues() lists its values in the same order, and getBaseInfo()
// reads them by position, 0 for the first name up to 4 for the image.
const std::list<std::wstring> kBaseKeys{AttrKey::FIRST_NAME, AttrKey::LAST_NAME, AttrKey::COMPANY_NAME, AttrKey::NOTES,
                                        AttrKey::IMAGE};

std::list<CKvVarValue> baseValues(const ContactBaseInfo& info)
{
    return {CKvVarValue(info.firstName), CKvVarValue(info.lastName), CKvVarValue(info.company), CKvVarValue(info.notes),
            CKvVarValue(info.image)};
}

// Every kind other than PhoneRows is taken as e-mail.
const wchar_t* rowKindName(int rowKind)
{
    return rowKind == PhoneRows ? ObjectKind::PHONE_NUMBER : ObjectKind::EMAIL_ADDRESS;
}

bool sameIgnoringCase(const std::wstring& a, const wchar_t* b)
{
    return QString::fromStdWString(a).compare(QString::fromWCharArray(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// Without info the contact is created with empty values. The returned id is the child's own part;
// callers put the parent in front.
CKvID CContactOperation::create(const CKvID& parent, const ContactBaseInfo* info, DevBridgeStatus* status)
{
    const ContactBaseInfo empty;
    CKvID newId;
    DevBridgeStatus created = gateway::createChild(parent, ObjectKind::Any, &newId, kBaseKeys,
                                                   baseValues(info ? *info : empty));
    // Success without an id would leave the caller nothing to write to, so it is turned into an
    // error.
    if (created == 0 && newId.isNull())
        created = StatusNoNewItem;
    if (status)
        *status = created;
    return created == 0 ? newId : CKvID();
}

// On a failed read the result is empty and its id is not set.
ContactBaseInfo CContactOperation::getBaseInfo() const
{
    ContactBaseInfo info;
    CRecordValues values;
    if (readRecord(m_id, kBaseKeys, &values) != 0)
        return info;
    info.firstName = values.text(0);
    info.lastName = values.text(1);
    info.company = values.text(2);
    info.notes = values.text(3);
    const CKvID image = values.bytes(4);
    if (image.size() > 0)
        info.image = image;
    info.id = m_id;
    return info;
}

DevBridgeStatus CContactOperation::setBaseInfo(const ContactBaseInfo& info) const
{
    return gateway::setAttributes(m_id, kBaseKeys, baseValues(info));
}

std::list<Info> CContactOperation::getInfoList(int rowKind) const
{
    std::list<Info> rows;
    std::list<CKvID> children;
    if (gateway::children(m_id, &children, rowKindName(rowKind)) != 0)
        return rows;
    // A failed read ends the list early with the rows gathered so far. A later save leaves the
    // others alone, since it deletes only ids it is given.
    for (const CKvID& child : children) {
        const CKvID full = m_id + child;
        CRecordValues values;
        if (readRecord(full, {AttrKey::TYPE, AttrKey::VALUE}, &values) != 0)
            break;
        Info row{full, values.text(0), values.text(1)};
        // A custom name is stored as type "other" plus a label: "other" with label "Mobile" is
        // shown as "Mobile", and setInfoList() splits it again. With an empty label the stored
        // type stays.
        if (sameIgnoringCase(row.type, L"other")) {
            CRecordValues label;
            if (readRecord(full, {AttrKey::LABEL}, &label) != 0)
                break;
            if (!label.text(0).empty())
                row.type = label.text(0);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int CContactOperation::infoCount(int rowKind, bool excludeDeleted) const
{
    int count = 0;
    gateway::countChildren(m_id, &count, rowKindName(rowKind));
    if (excludeDeleted) {
        std::list<CKvID> children;
        gateway::children(m_id, &children, rowKindName(rowKind));
        for (const CKvID& child : children)
            count -= gateway::isDeleted(child) ? 1 : 0;
    }
    return count;
}

// Carries on after a failed step and reports through the collected result, so one bad row does not
// keep the others from being written.
DevBridgeStatus CContactOperation::setInfoList(int rowKind, const std::list<CKvID>& removedIds,
                                               const std::list<Info>& rows) const
{
    CSaveSteps steps;
    for (const CKvID& removed : removedIds)
        steps.note(gateway::deleteObject(removed));
    // Each row is matched to the device by its own id, never by its place,
    // so a row added in the dialog is never written over a stored one.
    for (const Info& row : rows) {
        std::list<std::wstring> keys;
        std::list<CKvVarValue> values;
        // The comparison is exact: "Home" does not match and is stored as "other" with the label
        // "Home".
        if (row.type == L"home" || row.type == L"work") {
            keys = {AttrKey::TYPE};
            values = {CKvVarValue(row.type)};
        } else {
            keys = {AttrKey::TYPE, AttrKey::LABEL};
            values = {CKvVarValue(L"other"), CKvVarValue(row.type)};
        }
        keys.push_back(AttrKey::VALUE);
        values.push_back(CKvVarValue(row.value));
        if (!row.id.isNull()) {
            steps.note(gateway::setAttributes(row.id, keys, values));
        } else {
            CKvID newRow;
            steps.note(gateway::createChild(m_id, rowKindName(rowKind), &newRow, keys, values));
        }
    }
    return static_cast<DevBridgeStatus>(steps.result());
}

// Counterpart of ask() on the editor's side. A null exec, as sender() gives outside a signal, is
// left alone.
CSaveExec::AnswerScope::AnswerScope(QObject* exec) : m_exec(exec)
{
    if (m_exec)
        takeOver(m_exec);
}

CSaveExec::AnswerScope::~AnswerScope()
{
    if (m_exec)
        handOver(m_exec);
}

// The order matters: the exec is released before the emit, taken and released again by the slot's
// AnswerScope, and taken back once the blocking emit returns.
template <typename Signal, typename Answer>
void CSaveExec::ask(Signal signal, Answer&& answer)
{
    handOver(this);
    emit(this->*signal)(std::forward<Answer>(answer));
    takeOver(this);
}

// Each answer is used only after isCanceled() was checked, because an unanswered question returns
// with its empty value and looks like a cleared form.
quint64 CSaveExec::save(CContactOperation contact, std::list<CKvID> removedPhoneIds, std::list<CKvID> removedEmailIds)
{
    // An editor that closed meanwhile has stopped this save and answers
    // nothing: its empty answers are never written over the contact.
    CSaveSteps steps;
    ContactBaseInfo base;
    ask(&CSaveExec::sigGetBaseInfo, &base);
    if (isCanceled())
        return StatusSaveStopped;
    steps.note(contact.setBaseInfo(base));
    std::list<Info> rows;
    ask(&CSaveExec::sigGetPhoneNumberList, rows);
    if (isCanceled())
        return StatusSaveStopped;
    steps.note(contact.setPhoneNumberList(removedPhoneIds, rows));
    // Emptied so that phone rows cannot pass for e-mail rows if the next question gets no answer.
    rows.clear();
    ask(&CSaveExec::sigGetEmailAddressList, rows);
    if (isCanceled())
        return StatusSaveStopped;
    steps.note(contact.setEmailAddressList(removedEmailIds, rows));
    // Committed also after a failed write, so that no change stays pending
    // for a later commit to pick up; the save still reports the failure.
    steps.note(gateway::commit(contact.id()));
    return steps.result();
}
