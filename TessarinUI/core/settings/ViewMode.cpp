/*
 * Keeps one list-or-not flag per category type in a single setting, such as "1-1,2-0," for type 1
 * as list and type 2 not. A change reads the whole table, replaces one entry and writes everything
 * back.
 */
#include "core/settings/ViewMode.h"

#include "core/controller/CategoryTraits.h"
#include "core/settings/ConfigFile.h"

#include <QStringList>

namespace {

const QString kViewModeKey = QStringLiteral("viewMode");
constexpr int kLastStoredType = 32;

QMap<int, bool> builtInViewModes()
{
    QMap<int, bool> table;
    for (const CategoryTraits& row : categoryTraitsTable())
        if (row.defaultView != DefaultView::Unset)
            table.insert(row.type, row.defaultView == DefaultView::List);
    return table;
}

} // namespace

QMap<int, bool> viewModeTable()
{
    const QString stored = CConfigFile::value(kViewModeKey);
    if (stored.isEmpty())
        return builtInViewModes();
    QMap<int, bool> table;
    for (const QString& item : stored.split(QLatin1Char(','))) {
        const QStringList parts = item.split(QLatin1Char('-'));
        // Also skips the empty item after the trailing comma that setViewMode writes.
        if (parts.size() != 2)
            continue;
        bool isNumber = false;
        const int type = parts[0].toInt(&isNumber);
        // The first entry of a repeated type wins, and a flag other than 1 reads as false.
        if (isNumber && !table.contains(type))
            table.insert(type, parts[1].toInt() == 1);
    }
    return table;
}

bool viewModeOf(int type)
{
    return viewModeTable().value(type, true);
}

void setViewMode(int type, bool list)
{
    // A negative type could not be read back ("-1-1" is not one pair).
    if (type > kLastStoredType || type < 0)
        return;
    // Starting from the full table keeps the other types; the first change thereby stores the
    // built-in modes too.
    QMap<int, bool> table = viewModeTable();
    table.insert(type, list);
    QString text;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        text += QStringLiteral("%1-%2,").arg(it.key()).arg(it.value() ? 1 : 0);
    CConfigFile::setValue(kViewModeKey, text);
}
