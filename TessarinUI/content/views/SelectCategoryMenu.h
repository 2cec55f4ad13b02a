#pragma once

// The category drop-down of the item tool bar.
//
// SelectCategoryButton shows the category on screen as an icon and a text
// such as "Photo(12)"; its SelectCategoryMenu lets the user jump to another
// category or data type of the same device. The menu's layout comes from
// the settings: "categoryGroup" lists category names; a name whose own key
// lists data-type names becomes a submenu of those types, any other name
// one entry. Entries (CAction) show a turning busy icon and stay disabled
// until their count arrives. GUI thread only.

#include "core/tasks/UIObject.h"
#include "widgets/PushButton.h"

#include <QAction>
#include <QIcon>
#include <QMap>
#include <QMenu>

class CSyncUI;
class SelectCategoryButton;

// One menu entry with a busy animation while its count is loading.
class CAction : public QAction
{
    Q_OBJECT

public:
    explicit CAction(QObject* parent);
    ~CAction() override;

    // Loading: disabled, turning icon; done: enabled, the entry's own icon.
    void setLoading(bool on);
    bool isLoading() const;
    // The entry's own icon.
    void setIcon(const QIcon& icon);
    QIcon ownIcon() const { return m_icon; }

private slots:
    void onFrameChanged(int frame);

private:
    CSyncUI* m_busy;
    QIcon m_icon;
};

class SelectCategoryMenu : public QMenu
{
    Q_OBJECT

public:
    SelectCategoryMenu(SelectCategoryButton* button, QWidget* parent);

    // Fills the menu from the settings and gives it to the button.
    void build();
    // A data type's or category's new item count; a data type without an
    // entry of its own counts for its category's entry.
    void updateCount(int key, int count);
    // The text of the entry of key, or of its category; empty without one.
    QString entryText(int key) const;
    void retranslate();
    void setLoading(bool on);

    CAction* entry(int key) const { return m_entries.value(key); }
    QList<int> entryKeys() const { return m_entries.keys(); }
    QMenu* submenu(int category) const { return m_submenus.value(category); }

private:
    enum class EntryKind
    {
        Category,
        DataType
    };
    void addEntry(const QString& name, EntryKind kind, QMenu* target);
    // The entry of key, else of its category: the key found, -1 for none.
    int entryKeyFor(int key) const;

    QMap<int, CAction*> m_entries;
    QMap<int, QMenu*> m_submenus;
    SelectCategoryButton* m_button;
};

class SelectCategoryButton : public CPushButton, public CUIObject
{
    Q_OBJECT

public:
    // id: the category shown, device + data type.
    SelectCategoryButton(const CKvID& id, QWidget* parent);

    // A category of the device has a new item count.
    void updateCount(const CKvID& id, int count);
    // Shows the id's data type with its count.
    void setCurrentId(const CKvID& id, int count);
    // Shows a data type or category.
    void setCurrentType(int type);
    SelectCategoryMenu* categoryMenu() const { return m_menu; }

    // The display name of a data type (else of a category) and its image;
    // an empty image path when there is none.
    static QString typeDisplayName(int key, QString* imagePath);

    void retranslate() override;

signals:
    void selectChange(int iType);

public slots:
    // An entry was chosen (the sender).
    void checkAction();

private:
    void showType(const QString& text, const QString& imagePath);

    SelectCategoryMenu* m_menu;
};

// "(digits)" of the last run of digits in text; empty without a digit.
QString countSuffix(const QString& text);
// The name shown for an album: its built-in name, else its "A_NAME".
QString albumDisplayName(const CKvID& album);
