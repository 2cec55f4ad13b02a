/*
 * Builds a row of tool buttons from one table and reports their use through sigOperate with the
 * button's code. The codes also serve as bits of the mask by which setMask shows and enables the
 * buttons. Plain buttons report on the click. The device and playlist buttons have their menus
 * rebuilt in eventFilter at a press, and a choice there waits in chooseLater's timer until
 * onTimeOut reports it. A change in the category button goes out as sigSwitchType instead.
 */
#include "content/views/ItemToolBar.h"

#include "content/models/Playlists.h"
#include "content/views/SelectCategoryMenu.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/controller/DeviceFacts.h"
#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "core/settings/ViewMode.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/IconButton.h"
#include "widgets/TipWindow.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

namespace {

// image is the base of the file names iconPaths builds. toolTip keeps the source text, so
// retranslate can look it up again after a change of language.
struct ButtonLook
{
    int code;
    const char* image;
    const char* toolTip;
};

// The operation buttons appear from left to right in this order. The constructor uses the device
// and playlist buttons without a null test, and setListMode the two view buttons, so these four
// rows must stay.
const ButtonLook kButtons[] = {
    {TBO_HOME, "home", QT_TRANSLATE_NOOP("QObject", "Back")},
    {TBO_PLAYLIST, "playlist", QT_TRANSLATE_NOOP("QObject", "Add to Playlist")},
    {TBO_PC_TO_DEVICE, "fuction_ptd", QT_TRANSLATE_NOOP("QObject", "Transfer to This Device")},
    {TBO_DEVICE_TO_DEVICE, "fuction_dtd", QT_TRANSLATE_NOOP("QObject", "Transfer to Other Device")},
    {TBO_DEVICE_TO_PC, "fuction_dtp", QT_TRANSLATE_NOOP("QObject", "Transfer to Computer")},
    {TBO_ADD, "add", QT_TRANSLATE_NOOP("QObject", "Add")},
    {TBO_DELETE, "delete", QT_TRANSLATE_NOOP("QObject", "Delete")},
    {TBO_REFRESH, "refresh", QT_TRANSLATE_NOOP("QObject", "Refresh")},
    {TBO_VIEW_LIST, "view_list", QT_TRANSLATE_NOOP("QObject", "View by list")},
    {TBO_VIEW_ICON, "view_row", QT_TRANSLATE_NOOP("QObject", "View by icon")},
};

const char kMenuStyleSheet[] = "QMenu {background-color: white;border: 1px solid lightgray;}"
                               "QMenu::item {padding:10px 50px 10px 15px;}"
                               "QMenu::item:selected {background-color: rgb(237,248,255);}";
// These names travel as the timer's object name and tell onTimeOut which menu the choice came
// from.
const char kDeviceChoice[] = "_DEVICE_TO_DEVICE_MENU_ITEM";
const char kPlaylistChoice[] = "_ADD_TO_PLAYLIST_MENU_ITEM";

QString addPlaylistText()
{
    return QStringLiteral("+ ") + QObject::tr("Add Playlist");
}

} // namespace

CItemToolBar::CItemToolBar(const CKvID& id, QWidget* parent)
    : CDrawLineWidget(parent), CUIObject(id), m_deviceMenu(new QMenu(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_deviceMenu->setStyleSheet(QLatin1String(kMenuStyleSheet));

    auto* bar = new CHBox;
    bar->setContentsMargins(15, 5, 16, 5);
    setLayout(bar);
    auto* operations = new CHBox;
    operations->setSpacing(10);
    auto* viewModes = new CHBox;

    for (const ButtonLook& look : kButtons) {
        auto* button = new CIconButton(iconPaths(QLatin1String(look.image)), this);
        button->setSelected(false);
        switch (look.code) {
        case TBO_HOME:
            button->setFocusPolicy(Qt::NoFocus);
            bar->addWidget(button);
            bar->addSpacing(10);
            m_categoryButton = new SelectCategoryButton(id, this);
            connect(m_categoryButton, &SelectCategoryButton::selectChange, this, &CItemToolBar::onSelectChg);
            bar->addWidget(m_categoryButton);
            bar->addSpacer(0, 0);
            bar->addLayout(operations);
            break;
        case TBO_VIEW_LIST:
            operations->addLayout(viewModes);
            viewModes->addWidget(button);
            button->setSelected(true);
            m_listViewButton = button;
            break;
        case TBO_VIEW_ICON:
            viewModes->addWidget(button);
            m_iconViewButton = button;
            break;
        default:
            operations->addWidget(button);
            if (look.code == TBO_DEVICE_TO_DEVICE)
                m_deviceButton = button;
            else if (look.code == TBO_PLAYLIST)
                m_playlistButton = button;
            break;
        }
        m_buttons.insert(look.code, button);
        // The size comes from the first path, the normal picture; if that fails to load, the
        // button is 0 by 0 and cannot be seen.
        button->setFixedSize(QPixmap(iconPaths(QLatin1String(look.image)).value(0)).size());
        button->setId(look.code);
        connect(button, &QPushButton::clicked, this, &CItemToolBar::onBtnClicked);
    }
    m_deviceButton->installEventFilter(this);
    m_playlistButton->installEventFilter(this);
    // Sets the tips of the buttons entered in m_buttons, so it has to follow the loop.
    retranslate();

    setBorderLines(LineBottom);
    setPenBrush(QPen(QColor(215, 235, 255)), QBrush(QColor(249, 252, 255)));
    m_menuTimer.setSingleShot(true);
    connect(&m_menuTimer, &QTimer::timeout, this, &CItemToolBar::onTimeOut);
}

CItemToolBar::~CItemToolBar() = default;

QStringList CItemToolBar::iconPaths(const QString& baseName)
{
    if (baseName.isEmpty())
        return {};
    QStringList paths;
    // The order matters: the constructor sizes a button by entry 0. For "add" the names are
    // add_normal, add_disable, add_hover and add_press.
    for (const char* state : {"normal", "disable", "hover", "press"})
        paths << resPath(QStringLiteral("../res/topicons/%1_%2.png").arg(baseName, QLatin1String(state)));
    return paths;
}

void CItemToolBar::setMask(int mask)
{
    const bool list = viewModeOf(typeOfId(getID()));
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        CIconButton* button = it.value();
        const int code = it.key();
        // A button's own bit shows it and the bit below disables it. For a code of 4, a mask of 4
        // shows it enabled, 6 shows it disabled and 2 hides it. The bit below a code must
        // therefore not be another button's code.
        if (!(mask & code)) {
            button->hide();
            continue;
        }
        button->show();
        button->setEnabled(!(mask & (code >> 1)));
        if (button == m_listViewButton)
            button->setSelected(list);
        else if (button == m_iconViewButton)
            button->setSelected(!list);
    }
}

void CItemToolBar::updateMask(bool noSelection)
{
    const int type = typeOfId(getID());
    // An album's own mask is left for ids of up to three segments with something chosen.
    int mask = toolBarMask(type, noSelection);
    // Inside an album, or with nothing chosen among the albums, the bar is
    // the photo library's.
    if (type == DT_Album && (getID().segmentCount() > 3 || noSelection))
        mask = toolBarMask(DT_PhotoLibrary, noSelection);
    setMask(mask);
}

// Changes the look only; the mode itself is stored by onBtnClicked through setViewMode.
void CItemToolBar::setListMode(bool list)
{
    m_listViewButton->setSelected(list);
    m_iconViewButton->setSelected(!list);
}

void CItemToolBar::setLoading(bool on)
{
    if (m_categoryButton)
        m_categoryButton->categoryMenu()->setLoading(on);
}

void CItemToolBar::retranslate()
{
    m_tooltips.clear();
    // tr runs in the context QObject that the table's texts are marked with; in another context
    // their translations would not be found.
    for (const ButtonLook& look : kButtons)
        m_tooltips.insert(look.code, QObject::tr(look.toolTip));
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setToolTip(m_tooltips.value(it.key()));
    if (m_addPlaylistAction)
        m_addPlaylistAction->setText(addPlaylistText());
}

void CItemToolBar::onUpdateCnt(CKvID id, int iCnt, bool bSet)
{
    if (!m_categoryButton)
        return;
    // With bSet the button also takes id as its current one; otherwise it is only given a new
    // count.
    if (bSet)
        m_categoryButton->setCurrentId(id, iCnt);
    else
        m_categoryButton->updateCount(id, iCnt);
}

void CItemToolBar::onUpdateCnt(CKvID id, int iCnt)
{
    onUpdateCnt(id, iCnt, false);
}

void CItemToolBar::onSwitchType(int iType)
{
    if (m_categoryButton)
        m_categoryButton->setCurrentType(iType);
}

void CItemToolBar::onSelectChg(int type)
{
    emit sigSwitchType(type);
}

void CItemToolBar::onBtnClicked()
{
    auto* button = qobject_cast<CIconButton*>(sender());
    if (!button)
        return;
    const int code = button->id();
    const int type = typeOfId(getID());
    if (code == TBO_DEVICE_TO_DEVICE) {
        // A click reaches here only when no other device qualifies.
        TipWindow(QObject::tr("Please connect 2 devices at least."), this).exec();
        return;
    }
    // The mode is stored before sigOperate goes out, so a receiver that reads it gets the new one.
    if (button == m_iconViewButton) {
        setViewMode(type, false);
        setListMode(false);
    } else if (button == m_listViewButton) {
        setViewMode(type, true);
        setListMode(true);
    }
    emit sigOperate(code, CKvID(-1));
}

// Builds the menu at the press: a filter runs before the button handles the event, so the entries
// are fresh when the menu opens. The event is passed on, or the button would not react.
bool CItemToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_deviceButton)
            buildDeviceMenu();
        else if (watched == m_playlistButton)
            buildPlaylistMenu();
    }
    return CDrawLineWidget::eventFilter(watched, event);
}

void CItemToolBar::buildDeviceMenu()
{
    m_deviceMenu->clear();
    for (int device : CUIController::instance()->getDevList(getID().toInt())) {
        QAction* entry = m_deviceMenu->addAction(deviceName(device));
        // onTimeOut sends this number along with the operation.
        entry->setData(device);
        connect(entry, &QAction::triggered, this, &CItemToolBar::onDeviceMenuTriggered);
    }
    // With a menu the press opens it; without one it is a click.
    m_deviceButton->setMenu(m_deviceMenu->isEmpty() ? nullptr : m_deviceMenu);
}

void CItemToolBar::buildPlaylistMenu()
{
    if (!m_playlistMenu) {
        m_playlistMenu = new QMenu(this);
        m_playlistMenu->setStyleSheet(QLatin1String(kMenuStyleSheet));
    }
    // clear deletes the old entries, the one behind m_addPlaylistAction among them; the loop below
    // sets that pointer anew before retranslate can use it.
    m_playlistMenu->clear();
    std::vector<PlaylistInfo> playlists = listPlaylists(CKvID(getID().toInt()) + CKvID(DT_Music));
    // The id -1 marks the entry for adding a playlist. It comes last and keeps the menu from being
    // empty, so unlike the device button this one gets a menu even with nothing to list.
    playlists.push_back({CKvID(-1), std::wstring(), 0});
    for (const PlaylistInfo& playlist : playlists) {
        QAction* entry = m_playlistMenu->addAction(QString::fromStdWString(playlist.name));
        entry->setData(playlist.id.last().toInt());
        connect(entry, &QAction::triggered, this, &CItemToolBar::onPlayListMenuTriggered);
        if (playlist.id == CKvID(-1)) {
            entry->setText(addPlaylistText());
            m_addPlaylistAction = entry;
        }
    }
    m_playlistButton->setMenu(m_playlistMenu);
}

void CItemToolBar::onDeviceMenuTriggered(bool)
{
    chooseLater(sender(), kDeviceChoice);
}

void CItemToolBar::onPlayListMenuTriggered(bool)
{
    chooseLater(sender(), kPlaylistChoice);
}

// Keeps one pending choice for both menus: a device chosen while a playlist choice still waits
// replaces it. The report is made from the timer, after the menu's own handling has returned.
void CItemToolBar::chooseLater(QObject* sender, const char* name)
{
    auto* action = qobject_cast<QAction*>(sender);
    if (!action)
        return;
    // Only the last choice within the delay is announced.
    m_pendingMenuData = action->data().toInt();
    m_menuTimer.setObjectName(QLatin1String(name));
    m_menuTimer.start(MenuChoiceDelayMs);
}

void CItemToolBar::onTimeOut()
{
    const QString choice = m_menuTimer.objectName();
    m_menuTimer.stop();
    // Emptied before the signal, whose receiver may run events in which a new choice is made;
    // clearing the name afterwards would wipe that one out.
    m_menuTimer.setObjectName(QString());
    if (choice == QLatin1String(kPlaylistChoice)) {
        writeUsageAction(L"my_device_secondary", L"add2_playlist", 1, 1);
        emit sigOperate(TBO_PLAYLIST, CKvID(m_pendingMenuData));
    } else if (choice == QLatin1String(kDeviceChoice)) {
        emit sigOperate(TBO_DEVICE_TO_DEVICE, CKvID(m_pendingMenuData));
    }
}
