/*
 * Fills a drop-down with data types and categories read from the configuration and shows the
 * chosen one, with its count, on a button. Entries are keyed by data type or category; they start
 * disabled with a busy animation and become selectable once a count arrives or loading is switched
 * off. A chosen entry reaches the button through checkAction, which emits selectChange. Counts are
 * kept in the visible texts, so a language change reads them back from there with countSuffix.
 */
#include "content/views/SelectCategoryMenu.h"

#include "content/models/CellValues.h"
#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncUI.h"
#include "widgets/MenuStyle.h"

#include <QRegularExpression>

namespace {

constexpr int kButtonIconSize = 24;
constexpr int kBusyIconSize = 16;

const char kButtonStyleSheet[] =
    "QPushButton{border-radius:2px;padding-left:4px;font-size: 14px; color: rgb(75,67,77); text-align: left;"
    "background-color:rgb(255,255,255);  border:1px solid rgb(229,229,229);}"
    "QPushButton:hover{border:1px solid rgb(51,179,238)}"
    "QPushButton:pressed{background-color:#f9f9f9}"
    "QPushButton::menu-indicator {  image:url(../res/widgets/dropdown.png);subcontrol-position:center right;"
    "padding-left:10px;padding-right:10px; }"
    "QPushButton::menu-indicator:pressed{  image:url(../res/widgets/dropdown_press.png);}"
    "QPushButton::menu-indicator:hover{  image:url(../res/widgets/dropdown_hover.png);}"
    "QPushButton::menu-indicator:disabled{  image:url(../res/widgets/dropdown_disable.png);}";

QString categoryImage(const QString& name)
{
    return resPath(QStringLiteral("../res/categoryIcon/%1.png").arg(name));
}

QString typeImage(const QString& name)
{
    return resPath(QStringLiteral("../res/typeIcon/%1.png").arg(name));
}

// The display name of a data type, else of its category.
QString displayNameOf(int key)
{
    // The data type is looked up first, so a key known as both gets the type's name.
    const QString name = fileTypeInfoByType(key).displayName;
    return name.isEmpty() ? categoryTypeInfoOfType(key).displayName : name;
}

// The record of a category name; an empty display name for a name that
// names no category.
FileTypeInfo categoryInfoByName(const QString& name)
{
    // The name must survive the way to a category and back; one that does not gets the empty
    // record, which build and addEntry skip.
    if (categoryName(categoryFromName(name)) != name)
        return {};
    return categoryTypeInfoByName(name);
}

// A count below 0 is not known: the name alone.
QString withCount(const QString& name, int count)
{
    return count < 0 ? name : name + QLatin1Char('(') + QString::number(count) + QLatin1Char(')');
}

} // namespace

// ---- CAction

CAction::CAction(QObject* parent) : QAction(parent), m_busy(new CSyncUI(false, this))
{
    connect(m_busy, &CSyncUI::sigFrameChanged, this, &CAction::onFrameChanged);
}

CAction::~CAction()
{
    m_busy->stop();
}

void CAction::setLoading(bool on)
{
    if (on) {
        m_busy->start();
    } else {
        m_busy->stop();
        // Puts the normal icon back in place of the last animation frame, which would otherwise
        // stay.
        QAction::setIcon(m_icon);
    }
    // An entry cannot be chosen while its count is loading.
    setEnabled(!on);
}

bool CAction::isLoading() const
{
    return m_busy->isSyncing();
}

void CAction::setIcon(const QIcon& icon)
{
    // Kept for the end of loading. QAction::setIcon is not virtual, so a call through a QAction
    // pointer would bypass m_icon.
    m_icon = icon;
    QAction::setIcon(icon);
}

void CAction::onFrameChanged(int)
{
    // For menu entries the parent is the button, not the menu, so frames are dropped while the
    // button is hidden. A frame goes to QAction::setIcon directly, so that m_icon keeps the normal
    // icon.
    QWidget* owner = parentWidget();
    if (!owner || !owner->isVisible())
        return;
    QAction::setIcon(
        QIcon(m_busy->curPixmap().scaled(kBusyIconSize, kBusyIconSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

// ---- SelectCategoryMenu

SelectCategoryMenu::SelectCategoryMenu(SelectCategoryButton* button, QWidget* parent) : QMenu(parent), m_button(button)
{
}

void SelectCategoryMenu::build()
{
    // The group lists category names, and each name is in turn a configuration key whose value
    // lists its data types. With A,B where only A has a value, A becomes a submenu and B a plain
    // entry.
    const QStringList names = CConfigFile::value(QStringLiteral("categoryGroup")).split(QLatin1Char(','));
    applyMenuStyle(this);
    for (const QString& name : names) {
        const QString types = CConfigFile::value(name).trimmed();
        if (types.isEmpty()) {
            addEntry(name, EntryKind::Category, this);
            continue;
        }
        const FileTypeInfo info = categoryInfoByName(name);
        if (info.displayName.isEmpty())
            continue;
        auto* group = new QMenu(info.displayName, this);
        applyMenuStyle(group);
        // Kept by category so that retranslate can set the title anew.
        m_submenus.insert(categoryFromName(name), group);
        group->setIcon(QIcon(categoryImage(name)));
        for (const QString& type : types.split(QLatin1Char(',')))
            addEntry(type, EntryKind::DataType, group);
        addMenu(group);
    }
    m_button->setMenu(this);
}

void SelectCategoryMenu::addEntry(const QString& name, EntryKind kind, QMenu* target)
{
    if (name.isEmpty())
        return;
    const bool category = kind == EntryKind::Category;
    // Names without a record are left out, so an unknown name in the configuration only shortens
    // the menu.
    const FileTypeInfo info = category ? categoryInfoByName(name) : fileTypeInfoByName(name);
    if (info.displayName.isEmpty())
        return;
    // QMenu::addAction takes no ownership; the button owns the entry, and CAction checks that
    // button's visibility.
    auto* entry = new CAction(m_button);
    const int key = category ? categoryFromName(name) : info.dataType;
    // checkAction reads this key back and announces it.
    entry->setData(key);
    entry->setText(info.displayName);
    entry->setIcon(QIcon(category ? categoryImage(name) : typeImage(name)));
    target->addAction(entry);
    entry->setLoading(true);
    connect(entry, &QAction::triggered, m_button, &SelectCategoryButton::checkAction);
    m_entries.insert(key, entry);
}

// A type without an entry of its own falls back to its category's entry, so a count for it lands
// there. The result is -1 when the menu has neither.
int SelectCategoryMenu::entryKeyFor(int key) const
{
    if (m_entries.value(key))
        return key;
    return m_entries.value(categoryOfType(key)) ? categoryOfType(key) : -1;
}

void SelectCategoryMenu::updateCount(int key, int count)
{
    const int found = entryKeyFor(key);
    if (found < 0)
        return;
    CAction* entry = m_entries.value(found);
    // The text is built anew from the name, so counts do not pile up: with the name Album, 12
    // gives Album(12) and -1 gives Album. Loading ends even when the count is unknown.
    entry->setText(withCount(displayNameOf(found), count));
    entry->setLoading(false);
}

QString SelectCategoryMenu::entryText(int key) const
{
    const int found = entryKeyFor(key);
    return found < 0 ? QString() : m_entries.value(found)->text();
}

void SelectCategoryMenu::retranslate()
{
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // An entry whose key yields no name keeps its old text.
        const QString name = displayNameOf(it.key());
        if (!name.isEmpty())
            it.value()->setText(name + countSuffix(it.value()->text()));
    }
    for (auto it = m_submenus.cbegin(); it != m_submenus.cend(); ++it)
        it.value()->setTitle(categoryTypeInfoOfType(it.key()).displayName + countSuffix(it.value()->title()));
}

void SelectCategoryMenu::setLoading(bool on)
{
    for (CAction* entry : qAsConst(m_entries))
        entry->setLoading(on);
}

// ---- SelectCategoryButton

SelectCategoryButton::SelectCategoryButton(const CKvID& id, QWidget* parent)
    : CPushButton(parent), CUIObject(id), m_menu(new SelectCategoryMenu(this, this))
{
    setFocusPolicy(Qt::NoFocus);
    // build() calls setMenu on this button, so it runs in the constructor body, when the base
    // classes are complete.
    m_menu->build();
    setStyleSheet(resolveStyleSheet(QLatin1String(kButtonStyleSheet)));
    setFixedHeight(28);
    setMinimumWidth(150);
}

QString SelectCategoryButton::typeDisplayName(int key, QString* imagePath)
{
    QString image;
    const FileTypeInfo type = fileTypeInfoByType(key);
    QString name = type.displayName;
    // The image folder follows the kind of record found. A key known as neither type nor category
    // leaves name and image empty, and callers that ask for the image take an empty one as
    // unknown.
    if (!name.isEmpty()) {
        image = typeImage(type.name);
    } else {
        const FileTypeInfo category = categoryTypeInfoOfType(key);
        name = category.displayName;
        if (!name.isEmpty())
            image = categoryImage(category.name);
    }
    if (imagePath)
        *imagePath = image;
    return name;
}

void SelectCategoryButton::showType(const QString& text, const QString& imagePath)
{
    setText(text);
    setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    setIcon(QIcon(imagePath));
}

void SelectCategoryButton::checkAction()
{
    // sender() is set only while a signal is being delivered; without one nothing is chosen.
    auto* entry = qobject_cast<QAction*>(sender());
    if (!entry)
        return;
    setText(entry->text());
    const int key = entry->data().toInt();
    QString image;
    typeDisplayName(key, &image);
    if (image.isEmpty())
        return;
    showType(entry->text(), image);
    emit selectChange(key);
}

void SelectCategoryButton::setCurrentType(int type)
{
    // The entry's text already carries its count. Text and icon each stay as they are when nothing
    // is found, and selectChange is not emitted, so a type set from code does not come back as a
    // choice.
    const QString text = m_menu->entryText(type);
    if (!text.isEmpty())
        setText(text);
    QString image;
    typeDisplayName(type, &image);
    if (!image.isEmpty()) {
        setIconSize(QSize(kButtonIconSize, kButtonIconSize));
        setIcon(QIcon(image));
    }
}

void SelectCategoryButton::setCurrentId(const CKvID& id, int count)
{
    QString image;
    const QString name = typeDisplayName(typeOfId(id), &image);
    if (!image.isEmpty())
        showType(withCount(name, count), image);
}

void SelectCategoryButton::updateCount(const CKvID& id, int count)
{
    const int type = typeOfId(id);
    const int current = typeOfId(getID());
    // Such a count must not overwrite the one in the menu's album entry.
    const bool insideAlbum = type == DT_Album && !isAlbumItemId(id);
    if (!insideAlbum)
        m_menu->updateCount(type, count);
    // The menu is updated even while the button is hidden, the label only when it is visible and
    // the type is the button's own. A button for DT_Music also takes counts of DT_MusicAllSong.
    if (!isVisible() || (type != current && !(type == DT_MusicAllSong && current == DT_Music)))
        return;
    QString label;
    // The album's key is rebuilt from the head of the id, DT_Album and segment(2), without
    // anything deeper. If no name is found, the label falls back to the word Album.
    if (type == DT_Album && (insideAlbum || count == 0) && id.isItem())
        label = albumDisplayName(CKvID(id.toInt()) + CKvID(DT_Album) + CKvID(id.segment(2)));
    QString image;
    QString name = typeDisplayName(type, &image);
    if (image.isEmpty())
        return;
    if (type == DT_Album)
        name = label.isEmpty() ? QObject::tr("Album") : label;
    showType(withCount(name, count), image);
}

void SelectCategoryButton::retranslate()
{
    m_menu->retranslate();
    // The label returns to the type's name even if it showed an album's; the count is carried over
    // from the old text.
    setText(typeDisplayName(typeOfId(getID()), nullptr) + countSuffix(text()));
}

// ---- helpers

QString countSuffix(const QString& text)
{
    // The last run of digits is taken, so 2019(5) gives (5), not (2019). A text without digits
    // gives an empty suffix.
    static const QRegularExpression digits(QStringLiteral("([0-9]+)"));
    QString last;
    for (auto it = digits.globalMatch(text); it.hasNext();)
        last = it.next().captured(1);
    return last.isEmpty() ? QString() : QLatin1Char('(') + last + QLatin1Char(')');
}

QString albumDisplayName(const CKvID& album)
{
    QString name;
    // A built-in name wins over the A_NAME attribute, which is then not read.
    if (builtinAlbumName(album, &name))
        return name;
    std::wstring text;
    getStrAttr(album, AttrKey::A_NAME, &text);
    return QString::fromStdWString(text);
}
