#include "editors/ContactOperation.h"

#include "editors/RecordAccess.h"

#include "ThreadHandOver.h"

namespace {

const std::list<std::wstring> kBaseKeys{L"FIRST_NAME", L"LAST_NAME", L"COMPANY_NAME", L"NOTES", L"IMAGE"};

std::list<CKvVarValue> baseValues(const ContactBaseInfo& info)
{
    return {CKvVarValue(info.firstName), CKvVarValue(info.lastName), CKvVarValue(info.company),
            CKvVarValue(info.notes), CKvVarValue(info.image)};
}

std::wstring rowKindName(int rowKind)
{
    return rowKind == PhoneRows ? L"PHONE_NUMBER" : L"EMAIL_ADDRESS";
}

bool sameIgnoringCase(const std::wstring& a, const wchar_t* b)
{
    return QString::fromStdWString(a).compare(QString::fromWCharArray(b), Qt::CaseInsensitive) == 0;
}

} // namespace

CKvID CContactOperation::create(const CKvID& parent, const ContactBaseInfo* info, DevBridgeStatus* status)
{
    const ContactBaseInfo empty;
    CKvID newId;
    DevBridgeStatus created = DevBridge_CreateChild(parent, L"", &newId, kBaseKeys, baseValues(info ? *info : empty));
    if (created == 0 && newId.isNull())
        created = StatusNoNewItem;
    if (status)
        *status = created;
    return created == 0 ? newId : CKvID();
}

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
    return DevBridge_SetAttributes(m_id, kBaseKeys, baseValues(info));
}

std::list<Info> CContactOperation::getInfoList(int rowKind) const
{
    std::list<Info> rows;
    std::list<CKvID> children;
    if (DevBridge_GetChildren(m_id, rowKindName(rowKind), &children, CKvID(0)) != 0)
        return rows;
    for (const CKvID& child : children) {
        const CKvID full = m_id + child;
        CRecordValues values;
        if (readRecord(full, {L"TYPE", L"VALUE"}, &values) != 0)
            break;
        Info row{full, values.text(0), values.text(1)};
        if (sameIgnoringCase(row.type, L"other")) {
            CRecordValues label;
            if (readRecord(full, {L"LABEL"}, &label) != 0)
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
    DevBridge_CountChildren(m_id, rowKindName(rowKind), &count);
    if (excludeDeleted) {
        std::list<CKvID> children;
        DevBridge_GetChildren(m_id, rowKindName(rowKind), &children, CKvID(0));
        for (const CKvID& child : children)
            count -= DevBridge_IsDeleted(child) ? 1 : 0;
    }
    return count;
}

DevBridgeStatus CContactOperation::setInfoList(int rowKind, const std::list<CKvID>& removedIds,
                                               const std::list<Info>& rows) const
{
    CSaveSteps steps;
    for (const CKvID& removed : removedIds)
        steps.note(DevBridge_DeleteObject(removed));
    // Each row is matched to the device by its own id, never by its place,
    // so a row added in the dialog is never written over a stored one.
    for (const Info& row : rows) {
        std::list<std::wstring> keys;
        std::list<CKvVarValue> values;
        if (row.type == L"home" || row.type == L"work") {
            keys = {L"TYPE"};
            values = {CKvVarValue(row.type)};
        } else {
            keys = {L"TYPE", L"LABEL"};
            values = {CKvVarValue(L"other"), CKvVarValue(row.type)};
        }
        keys.push_back(L"VALUE");
        values.push_back(CKvVarValue(row.value));
        if (!row.id.isNull()) {
            steps.note(DevBridge_SetAttributes(row.id, keys, values));
        } else {
            CKvID newRow;
            steps.note(DevBridge_CreateChild(m_id, rowKindName(rowKind), &newRow, keys, values));
        }
    }
    return static_cast<DevBridgeStatus>(steps.result());
}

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

template <typename Signal, typename Answer>
void CSaveExec::ask(Signal signal, Answer&& answer)
{
    handOver(this);
    emit (this->*signal)(std::forward<Answer>(answer));
    takeOver(this);
}

quint64 CSaveExec::save(CContactOperation contact, std::list<CKvID> removedPhoneIds,
                        std::list<CKvID> removedEmailIds)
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
    rows.clear();
    ask(&CSaveExec::sigGetEmailAddressList, rows);
    if (isCanceled())
        return StatusSaveStopped;
    steps.note(contact.setEmailAddressList(removedEmailIds, rows));
    // Committed also after a failed write, so that no change stays pending
    // for a later commit to pick up; the save still reports the failure.
    steps.note(DevBridge_Commit(contact.id()));
    return steps.result();
}
