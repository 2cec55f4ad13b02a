#pragma once

// The traits of every data type in one table, one row per EDataType: where
// the type is shown (the button of the category page, the 1-Click tile
// group, the group of the transfer panel), what its pages offer (tool-bar
// buttons, view mode, detail page and item model), how it is imported from
// the PC (name and file filter), how its use is counted, the stem of its
// picture. What the device library knows as well (folders, files taken,
// backup-based and iCloud types) is the shared row of DataTypeTable.h.
// Beside it, one row per ECategory holds what belongs to a category as a
// whole: its names, the type its page opens with, its file filter, its
// items' default thumbnail, its button on the category page and its group of
// 1-Click tiles.
//
// The lookups of DataCategory.h, the tool bar, the view modes, the category
// page, the item models and the transfer windows all read these rows; a new
// data type is one row here plus, when it needs one, a page or model class
// registered for its kind.

#include "DataType.h"

#include <QVector>

#include <array>
#include <cstddef>

// The transfer panel's groups, top to bottom.
enum class TransferViewGroup : int
{
    Other = 0,
    Pictures = 1,
    Videos = 2,
    Audio = 3,
    None = 5
};

// The view a content page starts in before the user chooses one.
enum class DefaultView : int
{
    Unset,
    List,
    Icon
};

// The detail page class that shows a data type on the category page.
enum class DetailPageKind : int
{
    None,
    Media,
    Playlist,
    Album,
    Photo,
    List,
    Podcast,
    Note,
    NeedBackup,
    Contact,
    Count
};

// The item model class that lists a data type.
enum class ItemModelKind : int
{
    None,
    Audio,
    Video,
    Photo,
    Book,
    App,
    Podcast,
    Notes,
    VoiceMail,
    Messages,
    Contacts,
    Calendar,
    Count
};

struct CategoryTraits
{
    int type; // EDataType
    int category; // ECategory; the type itself for types without one
    int gridGroup; // the category page's button that counts the type (ECategory)
    int gridPlace; // place among the button's pictures, from 1; 0 when not drawn
    int oneClickGroup; // the 1-Click tile group (ECategory)
    int oneClickPlace; // place among the group's tiles, from 1; 0 when not a tile
    bool oneClickFromPc; // a tile also when the source is the PC
    TransferViewGroup viewGroup;
    int toolBarMask; // ToolBarOp codes of the shown buttons
    std::array<int, 4> selectionButtons; // disabled while nothing is chosen, in this order; 0 ends
    DefaultView defaultView;
    int importPlace; // place in the table of importable types, from 1; 0 when not importable
    const char* importName; // untranslated; also part of icon file names
    const char* importFilter; // "*.ext" patterns joined by ";"
    int usageCode; // usage-statistics code; 0 for none
    int gridUsageCode; // the usage-statistics code of choosing the type on the category page
    const char* iconStem; // the category page's picture of the type; null for none
    DetailPageKind page;
    ItemModelKind model;
};

// The default thumbnail of a category's items; Album and Podcast choose per
// item (the album's own picture; an audio or a video episode).
enum class DefaultPicture : int
{
    None,
    Audio,
    Video,
    Album,
    Podcast
};

struct CategoryFacts
{
    int category; // ECategory
    const char* name; // untranslated; "" for none
    const char* displayName; // shown translated; null for none
    int defaultType; // the type its page opens with; DT_NoDefault for none
    const char* fileFilter; // "*.ext" patterns joined by ";"; null for none
    int allFilesPlace; // place of fileFilter within CT_AllFiles' filter, from 1; 0 when not part of it
    DefaultPicture picture;
    const char* buttonName; // the category page's button, shown translated; null for no button
    const char* buttonIcon; // the button's header picture: a large button's still picture, a small
        // button's picture with a "_hover" twin
    const char* buttonLargeIcon; // a large button's picture above its name; null for a small button
    const char* tileName; // the group of 1-Click tiles, shown translated; null for no group
    const char* tileStem; // the group's pictures and animations ("photo": photo_a.png, loading_photo.gif)
    const char* tileCompletion; // the group's completion frames, below the resource folder
};

inline constexpr int kCategoryTraitsCount = DT_Last - DT_First + 1;
inline constexpr int kCategoryFactsCount = CT_MoreDisplay - CT_More + 1;

// All rows, in EDataType order.
const std::array<CategoryTraits, kCategoryTraitsCount>& categoryTraitsTable();
// The row of a data type; null outside DT_First..DT_Last.
const CategoryTraits* categoryTraits(int type);

// All category rows, in ECategory order.
const std::array<CategoryFacts, kCategoryFactsCount>& categoryFactsTable();
// The row of a category; null outside CT_More..CT_MoreDisplay.
const CategoryFacts* categoryFacts(int category);
// The categories whose filters make up CT_AllFiles' filter, in their order.
QVector<int> allFilesCategories();

// The types drawn on a button of the category page, in drawing order.
QVector<int> gridTypes(int gridGroup);
// The tiles of a 1-Click group, in tile order; fromPc keeps those that the PC can fill.
QVector<int> oneClickTiles(int group, bool fromPc);
// The importable types in their fixed order.
QVector<int> importableTypes();
// The backup-based or the iCloud-synchronised types (DataTypeTable.h), highest type first.
QVector<int> backupBasedTypes();
QVector<int> cloudSyncedTypes();

// The class registered for one page or model kind: the consumers of the
// rows hold one entry per kind after None, in kind order (entryOfKind).
// An entry is made from its class only (of<Derived>), so none lacks one.
template <typename Kind, typename Base, typename... Args>
class KindClass
{
public:
    template <typename Derived>
    static constexpr KindClass of(Kind kind)
    {
        return KindClass(kind, &create<Derived>);
    }

    constexpr Kind kind() const { return m_kind; }
    Base* make(Args... args) const { return m_make(args...); }

private:
    template <typename Derived>
    static Base* create(Args... args)
    {
        return new Derived(args...);
    }

    constexpr KindClass(Kind kind, Base* (*make)(Args...)) : m_kind(kind), m_make(make) { }

    Kind m_kind;
    Base* (*m_make)(Args...);
};

template <typename Kind, typename Base, typename... Args, std::size_t N>
constexpr bool coversEveryKindInOrder(const std::array<KindClass<Kind, Base, Args...>, N>& classes)
{
    if (N + 1 != static_cast<std::size_t>(Kind::Count))
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (classes[i].kind() != static_cast<Kind>(i + 1))
            return false;
    return true;
}

// The entry of a kind other than None.
template <typename Kind, typename Base, typename... Args, std::size_t N>
const KindClass<Kind, Base, Args...>& entryOfKind(const std::array<KindClass<Kind, Base, Args...>, N>& classes,
                                                  Kind kind)
{
    return classes[static_cast<std::size_t>(kind) - 1];
}
