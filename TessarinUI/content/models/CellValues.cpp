/*
 * Orders cell values for sorting, formats durations and answers questions about album ids.
 * cellValueLess() reads two values of the same known type in place and leaves other pairs to
 * QVariant, which knows the two composite types only after registerCellValueTypes(). The album
 * helpers take a key from the id and look it up in one fixed table of names and pictures.
 */
#include "content/models/CellValues.h"

#include "content/models/BaseItemModel.h"
#include "core/controller/DataCategory.h"

#include <QObject>

namespace {

// The albums every device has: their names and default thumbnails.
struct BuiltinAlbum
{
    int key;
    // Source text only; builtinAlbumName() translates it under the same "QObject" context.
    const char* name;
    int pixmapKind;
};

// Null for a key outside the table, AlbumNewPlaceholder included; the entries are static, so the
// pointer stays valid.
const BuiltinAlbum* builtinAlbum(int key)
{
    static const BuiltinAlbum albums[] = {
        {AlbumPhotoLibrary, QT_TRANSLATE_NOOP("QObject", "Photo Library"), CBaseItemModel::PhotoLibraryPixmap},
        {AlbumCameraRoll, QT_TRANSLATE_NOOP("QObject", "Camera Roll"), CBaseItemModel::CameraRollPixmap},
        {AlbumPhotoVideo, QT_TRANSLATE_NOOP("QObject", "Photo Video"), CBaseItemModel::VideoAlbumPixmap},
        {AlbumScreenshots, QT_TRANSLATE_NOOP("QObject", "Screenshots"), CBaseItemModel::ScreenshotsPixmap},
        {AlbumRecentlyDeleted, QT_TRANSLATE_NOOP("QObject", "Recently Deleted"), CBaseItemModel::RecentlyDeletedPixmap},
    };
    for (const BuiltinAlbum& album : albums) {
        if (album.key == key)
            return &album;
    }
    return nullptr;
}

// Reads the value without conversion or copy. The variant must hold exactly T, so callers compare
// userType() first.
template <typename T>
const T& valueOf(const QVariant& v)
{
    return *static_cast<const T*>(v.constData());
}

} // namespace

bool operator<(const resolutionNode& a, const resolutionNode& b)
{
    // Widened before multiplying: 100000 x 50000 is 5,000,000,000, which overflows an int.
    return qint64(a.width) * a.height < qint64(b.width) * b.height;
}

bool operator==(const resolutionNode& a, const resolutionNode& b)
{
    return qint64(a.width) * a.height == qint64(b.width) * b.height;
}

bool operator<(const iconNameNode& a, const iconNameNode& b)
{
    return a.name < b.name;
}

bool operator==(const iconNameNode& a, const iconNameNode& b)
{
    return a.name == b.name;
}

void registerCellValueTypes()
{
    qRegisterMetaType<resolutionNode>("resolutionNode");
    qRegisterMetaType<iconNameNode>("iconNameNode");
    // Each type is checked on its own, because Qt refuses a second registration of comparators.
    if (!QMetaType::hasRegisteredComparators<resolutionNode>())
        QMetaType::registerComparators<resolutionNode>();
    if (!QMetaType::hasRegisteredComparators<iconNameNode>())
        QMetaType::registerComparators<iconNameNode>();
}

bool cellValueLess(const QVariant& a, const QVariant& b)
{
    const int type = a.userType();
    if (type == b.userType()) {
        switch (type) {
        case QMetaType::QString:
            return compareIgnoringCase(valueOf<QString>(a), valueOf<QString>(b)) < 0;
        case QMetaType::LongLong:
            return valueOf<qlonglong>(a) < valueOf<qlonglong>(b);
        case QMetaType::Int:
            return valueOf<int>(a) < valueOf<int>(b);
        default:
            break;
        }
        // These type ids are given out at run time, so they cannot be case labels.
        if (type == qMetaTypeId<resolutionNode>())
            return valueOf<resolutionNode>(a) < valueOf<resolutionNode>(b);
        if (type == qMetaTypeId<iconNameNode>())
            return valueOf<iconNameNode>(a) < valueOf<iconNameNode>(b);
    }
    // Values of different types, and types not handled above, take QVariant's own order; its
    // operator is deprecated, hence the local suppression.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return a < b;
    QT_WARNING_POP
}

int compareIgnoringCase(const QString& a, const QString& b)
{
    const QChar* left = a.constData();
    const QChar* right = b.constData();
    const int common = qMin(a.size(), b.size());
    for (int i = 0; i < common; ++i) {
        const ushort x = left[i].unicode();
        const ushort y = right[i].unicode();
        // Equal units need no folding, so shared non-ASCII characters stay on the quick path; only
        // a difference that involves one restarts the comparison in Qt.
        if (x == y)
            continue;
        // Outside ASCII, case folding is Qt's (a Kelvin sign folds to 'k').
        if (x >= 0x80 || y >= 0x80)
            return QString::compare(a, b, Qt::CaseInsensitive);
        // Only A-Z move, by 32: 'B' (66) becomes 98 and equals 'b', while '_' keeps its value.
        const int foldedX = x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x;
        const int foldedY = y >= 'A' && y <= 'Z' ? y + ('a' - 'A') : y;
        if (foldedX != foldedY)
            return foldedX - foldedY;
    }
    // One text is a prefix of the other here, case aside, and the shorter comes first: "ab"
    // against "ABC" gives -1.
    return a.size() - b.size();
}

QString durationText(qint64 milliseconds)
{
    const auto part = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // Whole seconds only: 3,725,999 ms gives 3725 s, then 1 h, 2 min and 5 s, so "01:02:05".
    qint64 seconds = milliseconds / 1000;
    QString text;
    const qint64 hours = seconds / 3600;
    seconds %= 3600;
    if (hours >= 0)
        text += part(hours) + QLatin1Char(':');
    const qint64 minutes = seconds / 60;
    seconds %= 60;
    if (minutes >= 0)
        text += part(minutes) + QLatin1Char(':');
    return text + part(seconds);
}

int32_t lastSegment(const CKvID& id)
{
    const uint32_t count = id.segmentCount();
    // The count is unsigned, so it is tested before 1 is taken from it.
    return count > 0 ? id.segment(count - 1) : -1;
}

bool builtinAlbumName(const CKvID& album, QString* out)
{
    // On false, out is left untouched; it may also be null when only the answer matters.
    const BuiltinAlbum* builtin = album.isItem() ? builtinAlbum(lastSegment(album)) : nullptr;
    if (builtin && out)
        *out = QObject::tr(builtin->name);
    return builtin;
}

int albumPixmapKind(const CKvID& id)
{
    // The category is tested first, so that key 12 of another category does not get an album's
    // picture.
    if (typeOfId(id) != DT_Album || !id.isItem())
        return CBaseItemModel::GeneralPixmap;
    const BuiltinAlbum* builtin = builtinAlbum(id.segment(2));
    return builtin ? builtin->pixmapKind : CBaseItemModel::GeneralPixmap;
}

bool isAlbumItemId(const CKvID& id)
{
    // A fourth segment makes the answer false.
    return typeOfId(id) == DT_Album && id.segmentCount() <= 3;
}
