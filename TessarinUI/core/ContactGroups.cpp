/*
 * Sorts contacts under letter headers. groupContactsByLetter() files each id by upper-case name
 * into nested sorted maps, adds a header the first time a letter turns up, then rewrites the
 * caller's list: A to Z first, other names last.
 */
#include "ContactGroups.h"

#include "DeviceAttributes.h"

#include <QString>

#include <map>
#include <set>

namespace {

// Outer key: the upper-case name key; inner: the upper-case full name,
// equal names kept in the order they came.
using Group = std::map<QString, std::multimap<QString, CKvID>>;

void appendGroup(const Group& group, QVector<CKvID>& out)
{
    for (const auto& [key, names] : group) {
        for (const auto& [name, id] : names)
            out.append(id);
    }
}

QString contactName(const CKvID& id)
{
    std::wstring name;
    getJoinedStrAttr(id, {L"FIRST_NAME", L"LAST_NAME"}, &name, L" ");
    return QString::fromStdWString(name);
}

} // namespace

CKvID contactGroupHeader(int device, int code)
{
    CKvID header(device);
    header.append(CKvID(ContactGroupType));
    header.append(CKvID(code));
    return header;
}

int groupContactsByLetter(QVector<CKvID>& ids)
{
    Group letters;
    Group others;
    std::set<int> seen;
    const QString otherKey(QChar(0));
    for (const CKvID& id : ids) {
        QString key = contactName(id);
        // A nameless contact becomes a single space, so key[0] exists and it lands among the
        // others.
        if (key.isEmpty())
            key = QStringLiteral(" ");
        const QString name = key.toUpper();
        const QChar first = key[0].toUpper();
        if (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) {
            const QString letter(first);
            if (seen.insert(first.unicode()).second)
                letters[letter].emplace(letter, contactGroupHeader(id.toInt(), first.unicode()));
            // A contact named just "B" gets the key "B ", which sorts after the header's key "B";
            // without the space both would share one inner map.
            if (key.size() == 1)
                key += QLatin1Char(' '); // after the header of its letter
            letters[key.toUpper()].emplace(name, id);
        } else {
            // The header's inner key is the character 0, so it sorts before the names.
            if (seen.insert(ContactOtherGroup).second)
                others[otherKey].emplace(otherKey, contactGroupHeader(id.toInt(), ContactOtherGroup));
            others[otherKey].emplace(name, id);
        }
    }
    ids.clear();
    appendGroup(letters, ids);
    appendGroup(others, ids);
    return static_cast<int>(seen.size());
}
