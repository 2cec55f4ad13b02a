#pragma once

// CHeaderListModel: an item model with a fixed set of columns, each
// described by a HeaderColumnInfo: the header title, which device attributes
// the cell shows and how (ColumnKind), the column width and the icon of a
// name column. The per-category models (ListModels.h) differ only in their
// column tables and a few one-line answers. The view object reads the
// descriptors to make cell values and texts. GUI thread only.

#include "content/models/ItemModel.h"
#include "core/tasks/UIObject.h"

#include <QPixmap>
#include <QString>
#include <QVector>

#include <list>
#include <string>

// How a column's cell is produced and shown (CViewObj).
enum ColumnKind : int
{
    CK_UNSET = 0,
    CK_SIZE = 5, // integer attribute, shown as a size
    CK_TEXT = 10, // the keys' texts joined, else the fallback keys'
    CK_DATE = 14, // integer attribute, shown as a date
    CK_DURATION = 15, // integer attribute in ms, shown as HH:MM:SS
    CK_DATETIME = 16, // integer attribute, shown as date and time
    CK_THUMBNAIL = 70, // the item's picture
    CK_CHILD_TEXT = 1025, // an attribute of one child object of the item
    CK_RESOLUTION = 1026, // two integer attributes: first, separator, second
    CK_NOTE_TEXT = 1027, // as CK_TEXT, with note markup made plain text
    CK_ICON_NAME = 1028, // the name from all keys but the last, the picture of the last
};

// Value kinds of a child attribute (HeaderColumnInfo::childValueKind).
enum ChildValueKind : int
{
    ChildNumber = 5,
    ChildText = 10,
    ChildDate = 14,
    // any other value: date and time
};

struct HeaderColumnInfo
{
    int kind = CK_UNSET;
    QString title; // translated
    std::list<std::wstring> keys; // attribute keys; for CK_CHILD_TEXT first the child kind
    std::list<std::wstring> fallbackKeys;
    std::wstring separator = L" "; // between joined values
    std::wstring childKey; // attribute read on the child object
    int childValueKind = ChildText;
    int width = 0; // pixels; 0 keeps the page's default
    bool useLastChild = true; // else the first child
    QPixmap icon; // CK_ICON_NAME: fallback picture and icon size
};

class CHeaderListModel : public CItemModel, public CUIObject
{
    Q_OBJECT

public:
    // Row buttons drawn by the list delegate.
    enum RowButton : int
    {
        DetailButton = 1,
        DeleteButton = 2,
    };

    explicit CHeaderListModel(QObject* parent = nullptr);
    ~CHeaderListModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // True for the invalid parent only, also when the model is empty.
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // Rows that have no children say so, which spares views a look-up per row.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool isThumbnailColumn(int column) const override;
    int sizeColumn() const override;

    // DetailButton | DeleteButton bits.
    virtual int rowButtons() const;

    // The descriptor of a column; a default one (CK_UNSET) outside the table.
    HeaderColumnInfo columnInfo(int column) const;
    // Titles are translated again after a language change.
    void retranslate() override;
    // The delete button is drawn only with DeleteButton set and not hidden.
    void setHideDeleteButton(bool hide) { m_deleteButtonHidden = hide; }
    bool isDeleteButtonHidden() const { return m_deleteButtonHidden; }

    // A descriptor of kind with the (translated) title and keys; the
    // tables set the rest.
    static HeaderColumnInfo column(int kind, const QString& title, std::list<std::wstring> keys);

protected:
    // Each model appends its descriptors in column order; built lazily.
    virtual void setupColumns(QVector<HeaderColumnInfo>& columns) const = 0;

private:
    const QVector<HeaderColumnInfo>& columns() const;

    mutable QVector<HeaderColumnInfo> m_columns;
    bool m_deleteButtonHidden = false;
};
