#include "core/controller/ContactGroups.h"

#include "core/device/DeviceGateway.h"

#include <QString>

#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace {

// One line of the grouped list: the letter groups (0) before the others (1),
// then the upper-case name key, the upper-case full name, and the order in
// which lines came, so that equal names keep it.
struct Line
{
    int group;
    QString key;
    QString name;
    int order;
    CKvID id;

    bool operator<(const Line& other) const
    {
        if (group != other.group)
            return group < other.group;
        if (const int c = QString::compare(key, other.key, Qt::CaseSensitive))
            return c < 0;
        if (const int c = QString::compare(name, other.name, Qt::CaseSensitive))
            return c < 0;
        return order < other.order;
    }
};

// The full names of the contacts, in order, read in one library call; a
// contact that could not be read has none.
std::vector<std::wstring> contactNames(const QVector<CKvID>& ids)
{
    static const std::list<std::wstring> keys{AttrKey::FIRST_NAME, AttrKey::LAST_NAME};
    static const std::wstring separator(L" ");
    std::vector<std::wstring> names;
    getJoinedStrAttrs({ids.begin(), ids.end()}, keys, &names, separator);
    names.resize(static_cast<size_t>(ids.size()));
    return names;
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
    constexpr int Letters = 0;
    constexpr int Others = 1;
    const QString otherKey(QChar(0));
    std::vector<Line> lines;
    lines.reserve(static_cast<size_t>(ids.size()) + 27);
    std::set<int> seen;
    const std::vector<std::wstring> names = contactNames(ids);
    for (int i = 0; i < ids.size(); ++i) {
        const CKvID& id = ids[i];
        QString full = QString::fromStdWString(names[static_cast<size_t>(i)]);
        if (full.isEmpty())
            full = QStringLiteral(" ");
        const QString name = full.toUpper();
        const QChar first = full[0].toUpper();
        const int order = static_cast<int>(lines.size());
        if (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) {
            const QString letter(first);
            if (seen.insert(first.unicode()).second)
                lines.push_back({Letters, letter, letter, order, contactGroupHeader(id.toInt(), first.unicode())});
            // A one-letter name sorts after the header of its letter.
            lines.push_back(
                {Letters, full.size() == 1 ? name + QLatin1Char(' ') : name, name, static_cast<int>(lines.size()), id});
        } else {
            if (seen.insert(ContactOtherGroup).second)
                lines.push_back({Others, otherKey, otherKey, order, contactGroupHeader(id.toInt(), ContactOtherGroup)});
            lines.push_back({Others, otherKey, name, static_cast<int>(lines.size()), id});
        }
    }
    std::sort(lines.begin(), lines.end());
    ids.clear();
    ids.reserve(static_cast<int>(lines.size()));
    for (const Line& line : lines)
        ids.append(line.id);
    return static_cast<int>(seen.size());
}
