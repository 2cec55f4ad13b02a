/*
 * Orders devices for lists and extracts numbers from model ids and version texts. isBefore strips
 * the product type to a model text, compares the numbers at the end of both texts, and turns to
 * the versions only when the texts are equal. Parsing does not fail: text without a usable number
 * counts as 0.
 */
#include "core/controller/DevInfo.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace {

QString modelNumberText(const std::wstring& productType)
{
    QString model = QString::fromStdWString(productType);
    model.remove(QLatin1Char(','));
    // "iPhone10,3" becomes "103" and "iPad7,5" becomes "75". With the family gone, "iPod7,5"
    // counts as the same model as "iPad7,5".
    for (const char* family : {"iPhone", "iPad", "iPod"})
        model.remove(QLatin1String(family), Qt::CaseSensitive);
    return model;
}

// Part index of a split version as a number; 0 when missing or not a number.
int versionPart(const QStringList& parts, int index)
{
    return index < parts.size() ? parts[index].toInt() : 0;
}

// The leading decimal number of text; 0 when it starts otherwise.
int leadingNumber(const QByteArray& text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Stops before another digit could overflow: the limit is 214748363, so "2147483640"
        // yields 214748364.
        if (value > (INT32_MAX - 9) / 10)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool DevInfo::isBefore(const DevInfo& other) const
{
    const QString a = modelNumberText(productType);
    const QString b = modelNumberText(other.productType);
    if (a != b)
        return isTrailingNumberLess(a, b);
    const QStringList mine = QString::fromStdWString(productVersion).split(QLatin1Char('.'));
    const QStringList theirs = QString::fromStdWString(other.productVersion).split(QLatin1Char('.'));
    // The longer version sets the count and missing parts read 0, so "10.3" equals "10.3.0". Parts
    // compare as numbers, which puts "9.3" before "10.0".
    const int parts = std::max(mine.size(), theirs.size());
    for (int i = 0; i < parts; ++i) {
        const int x = versionPart(mine, i);
        const int y = versionPart(theirs, i);
        if (x != y)
            return x < y;
    }
    return false;
}

int trailingNumber(const QString& s)
{
    int start = s.size();
    while (start > 0 && s[start - 1] >= QLatin1Char('0') && s[start - 1] <= QLatin1Char('9'))
        --start;
    return leadingNumber(s.mid(start).toLatin1());
}

bool isTrailingNumberLess(const QString& a, const QString& b)
{
    return trailingNumber(a) < trailingNumber(b);
}

bool isIOS8OrLaterVersion(const std::wstring& productVersion)
{
    const QStringList parts = QString::fromStdWString(productVersion).split(QLatin1Char('.'));
    return !parts.isEmpty() && leadingNumber(parts.first().toLatin1()) > 7;
}
