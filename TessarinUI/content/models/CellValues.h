#pragma once

// Values of list cells and the small helpers that models, views and menus
// share: the two composite cell types with their sort orders, the duration
// text of media items, and the helpers over album ids.

#include "KvID.h"

#include <QMetaType>
#include <QPixmap>
#include <QString>
#include <QVariant>

// A picture's size; ordered and compared by its area (100 x 200 == 200 x 100).
struct resolutionNode
{
    int width = 0;
    int height = 0;
};
bool operator<(const resolutionNode& a, const resolutionNode& b);
bool operator==(const resolutionNode& a, const resolutionNode& b);

// A name with its icon; ordered and compared by the name alone (ordinal,
// case-sensitive).
struct iconNameNode
{
    QString name;
    QPixmap icon;
};
bool operator<(const iconNameNode& a, const iconNameNode& b);
bool operator==(const iconNameNode& a, const iconNameNode& b);

Q_DECLARE_METATYPE(resolutionNode)
Q_DECLARE_METATYPE(iconNameNode)

// Registers "resolutionNode" and "iconNameNode" with their comparators, so
// that QVariant comparison of two such values uses the orders above.
// Idempotent; GUI thread.
void registerCellValueTypes();

// The order in which list models sort cell values: Qt's QVariant order (the
// registered comparators included), computed directly for texts and numbers.
// Texts compare without regard to case ("Apple" and "apple" are equivalent).
bool cellValueLess(const QVariant& a, const QVariant& b);
// QString::compare without regard to case (its sign), quick for ASCII text.
int compareIgnoringCase(const QString& a, const QString& b);

// "HH:MM:SS" of a duration, each part at least two digits (100:00:00 for
// 100 hours); a negative hour or minute part is left out.
QString durationText(qint64 milliseconds);

// Keys of the built-in albums (the third segment of an album id), and of the
// placeholder tile that creates a new album.
enum AlbumKey : int
{
    AlbumPhotoLibrary = 12,
    AlbumCameraRoll = 13,
    AlbumPhotoVideo = 14,
    AlbumScreenshots = 34,
    AlbumRecentlyDeleted = 35,
    AlbumNewPlaceholder = 65069,
};

// The last segment of an id (the item's key), -1 when it has none; reads
// it in place, without making a one-segment id.
int32_t lastSegment(const CKvID& id);

// The translated name of a built-in album (photo library 12, camera roll 13,
// photo video 14, screenshots 34, recently deleted 35): true and out set for
// an album id (more than two segments) with such a key, else false.
bool builtinAlbumName(const CKvID& album, QString* out);
// The default thumbnail of an album (CBaseItemModel::DefaultPixmapKind):
// the built-in albums' own, the general one for other albums and ids.
int albumPixmapKind(const CKvID& id);
// The album category (device, 11) or one album (device, 11, key).
bool isAlbumItemId(const CKvID& id);
