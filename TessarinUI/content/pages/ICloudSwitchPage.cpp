/*
 * Puts switch-off instructions in place of a category's items while the device syncs that
 * category, and asks the question anew each time instead of storing the answer. The detail page's
 * show, load-end and items functions start with isSyncBlocked(), which also switches the page
 * stack and the tool-bar mask; the base class gets its turn when the answer is false. A click on
 * the tip's button reaches the page as a signal and leaves it as a TBO_REFRESH request. The busy
 * widget and the white widget at the end take no part in this.
 */
#include "content/pages/ICloudSwitchPage.h"

#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/BackupSyncQueries.h"
#include "core/controller/DataCategory.h"
#include "core/controller/LoadedCategories.h"
#include "core/settings/ResourceFiles.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/DrawLineWidget.h"
#include "widgets/IDTab.h"
#include "widgets/SyncButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int SyncBlockedMask = TBO_HOME | TBO_REFRESH;

// number counts from 1, as the picture names do: 2 gives iCloudTip_2.png.
QString stepPicturePath(int number)
{
    return resPath(QStringLiteral("../res/transfer/iCloudTip_%1.png").arg(number));
}

} // namespace

// ---- CiCloudSwitchTip ----

CiCloudSwitchTip::CiCloudSwitchTip(const QString& typeName, bool embedded)
    : m_typeName(typeName), m_embedded(embedded), m_notesMode(fileTypeInfoByName(typeName).dataType == DT_Note)
{
    if (!m_embedded)
        setContentsMargins(30, 20, 0, 0);
    setSpacing(30);

    auto* banner = new CDrawLineWidget;
    banner->setFixedHeight(64);
    banner->setMinimumWidth(900);
    banner->setPenBrush(Qt::NoPen, QBrush(QColor(249, 249, 249)));
    auto* inside = new CHBox;
    inside->setContentsMargins(20, 0, 20, 0);
    inside->setSpacing(15);
    banner->setLayout(inside);
    auto* icon = new QLabel;
    icon->setPixmap(QPixmap(resPath(QStringLiteral("../res/widgets/info.png"))));
    icon->setObjectName(QStringLiteral("objIconFailedLabel"));
    // The rule selects by object name, so it colours this label alone, in the same grey as the
    // banner's brush.
    icon->setStyleSheet(QStringLiteral("QLabel#objIconFailedLabel{background-color:rgb(249,249,249)}"));
    inside->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new CVBox;
    texts->addSpacer(0, 0);
    // Made in both modes, because retranslate() writes to it unconditionally. The hint label and
    // the button stay null in an embedded tip, and retranslate() tests them first.
    m_failedLabel = new QLabel;
    texts->addWidget(m_failedLabel);
    if (!m_embedded) {
        m_hintLabel = new QLabel;
        texts->addWidget(m_hintLabel);
    }
    texts->addSpacer(0, 0);
    inside->addLayout(texts);
    inside->addSpacer(0, 0);
    // An embedded banner enters no layout and so gets no parent to delete it. It has to live as
    // long as the tip, since m_failedLabel lies inside it and is written at each re-translation.
    if (m_embedded) {
        // Never shown: it stays with the tip rather than on the screen.
        m_unplacedBanner.reset(banner);
    } else {
        m_refreshButton = new CSyncButton;
        m_refreshButton->setMinimumWidth(125);
        m_refreshButton->setFixedHeight(40);
        inside->addWidget(m_refreshButton, 0, Qt::AlignVCenter);
        connect(m_refreshButton, &QPushButton::clicked, this, &CiCloudSwitchTip::onRefresh);
        auto* bannerRow = new CHBox;
        bannerRow->addSpacer(0, 0);
        bannerRow->addWidget(banner);
        bannerRow->addSpacer(0, 0);
        addLayout(bannerRow);
    }

    auto* steps = new CHBox;
    steps->addSpacer(0, 0);
    // The steps start without text; retranslate() fills them in, so the wording is kept in one
    // place.
    for (int index = 0; index < StepCount; ++index)
        steps->addLayout(addStep(index, QString()));
    steps->setSpacing(50);
    steps->addSpacer(0, 0);
    addLayout(steps);
    addSpacer(0, 0);

    // Has to come last, as it writes to the labels created above. Called from a constructor, it
    // runs this class's version even when a subclass overrides it.
    retranslate();
}

// Defined here, where CDrawLineWidget is a complete type: the unique_ptr member needs that to
// delete the banner.
CiCloudSwitchTip::~CiCloudSwitchTip() = default;

// The result is rich text: 2 and "Go to iCloud" give a bold blue "2. " followed by the words. The
// number is filled in first, so a "%1" inside text is not taken for a placeholder. A "<" in text
// would be read as markup.
QString CiCloudSwitchTip::stepText(int number, const QString& text)
{
    return QStringLiteral("<font color=#3383EE><b>%1. </b></font>%2").arg(number).arg(text);
}

// addStep() already calls this during construction, so m_notesMode must be set in the initializer
// list.
QString CiCloudSwitchTip::step3PicturePath() const
{
    return m_notesMode ? resPath(QStringLiteral("../res/transfer/iCloudTip_turnoff_notes.png")) : stepPicturePath(3);
}

// Returns a column without a parent, which the caller must add to a layout. The label is also
// appended to m_stepLabels, where retranslate() takes entry i as step i + 1, so the steps must be
// added in ascending order.
CVBox* CiCloudSwitchTip::addStep(int index, const QString& text)
{
    auto* column = new CVBox;
    column->setSpacing(10);
    if (!m_embedded)
        column->addSpacer(0, 0);
    const int number = index + 1;
    auto* label = new QLabel(stepText(number, text));
    label->setStyleSheet(QStringLiteral("QLabel { font-size: 13px;}"));
    label->setWordWrap(true);
    label->setMinimumWidth(180);
    label->setAlignment(Qt::AlignHCenter);
    m_stepLabels.append(label);
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(number == 3 ? step3PicturePath() : stepPicturePath(number)));
    // Kept so that onReset() can change the picture without rebuilding the column.
    if (number == 3)
        m_step3Picture = picture;
    // Embedded, the picture stands above its text; on the detail page the text stands above the
    // picture.
    if (m_embedded) {
        column->addWidget(picture, 0, Qt::AlignHCenter);
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addSpacer(0, 0);
    } else {
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addWidget(picture, 0, Qt::AlignHCenter);
    }
    return column;
}

void CiCloudSwitchTip::retranslate()
{
    if (m_refreshButton)
        m_refreshButton->setText(QObject::tr("Refresh"));
    m_failedLabel->setText(m_embedded
                               ? QObject::tr("Contacts and Notes cannot be transferred if you don't turn off iCloud.")
                               : QObject::tr("Failed to access files as your iCloud is on."));
    m_failedLabel->setObjectName(QStringLiteral("objLabelFailed"));
    m_failedLabel->setStyleSheet(QStringLiteral("QLabel#objLabelFailed{background-color:rgb(249,249,249)}"));
    if (m_hintLabel)
        m_hintLabel->setText(QObject::tr("Please turn off iCloud by steps and then click \"Refresh\"."));

    // The table name doubles as a translation key, looked up in the "QObject" context that
    // QObject::tr() uses too. Without a translation the name itself comes back, so "Contact" gives
    // "Turn off Contact".
    const QByteArray typeName = m_typeName.toUtf8();
    QStringList texts{QObject::tr("Open settings on your device"), QObject::tr("Go to iCloud"),
                      QObject::tr("Turn off %1").arg(QCoreApplication::translate("QObject", typeName.constData()))};
    if (!m_notesMode)
        texts.append(QObject::tr("Select \"Keep on My iPhone\""));
    for (int i = 0; i < texts.size() && i < m_stepLabels.size(); ++i)
        m_stepLabels[i]->setText(stepText(i + 1, texts[i]));
}

void CiCloudSwitchTip::onRefresh()
{
    writeUsageAction(L"icloud", L"refresh", 1, 1);
    emit sigRefresh();
}

void CiCloudSwitchTip::onReset(bool contacts)
{
    m_notesMode = !contacts;
    if (m_step3Picture)
        m_step3Picture->setPixmap(QPixmap(step3PicturePath()));
}

// ---- CiCloudSwitchDetailPage ----

CiCloudSwitchDetailPage::CiCloudSwitchDetailPage(const CKvID& id, QWidget* parent) : CViewDetailPage(id, parent)
{
}

// More than a query: a true answer has already brought the tip to the front and cut down the tool
// bar. A false answer leaves both as they were, so the caller's normal path has to set them. The
// type is tested first, so isDataSyncOn() is asked just for types that pass.
bool CiCloudSwitchDetailPage::isSyncBlocked()
{
    if (!isNoteOrContactType(typeOfId(getID())) || !isDataSyncOn(getID()))
        return false;
    if (pageTab())
        pageTab()->setCurrentIndex(SyncTipPage, false);
    if (toolBar())
        toolBar()->setMask(SyncBlockedMask);
    return true;
}

void CiCloudSwitchDetailPage::showEvent(QShowEvent* event)
{
    if (isSyncBlocked()) {
        // Recorded here and not in isSyncBlocked(), so that load ends and items questions do not
        // add to the count of shows.
        writeUsageAction(L"icloud", L"trigger", 21, 1);
        // The drop-down still names the category, with nothing to count.
        if (toolBar())
            toolBar()->onUpdateCnt(CKvID(typeOfId(getID())), 0, true);
        return;
    }
    const CKvID id = getID();
    // A category marked as loaded is emptied and announced before the base class handles the show.
    // Clearing the mark afterwards keeps the next show from repeating this unless the mark has
    // been set again.
    if (isCategoryLoaded(id)) {
        reset();
        emit sigWillRefresh(id);
        setCategoryLoaded(id, false);
    }
    CViewDetailPage::showEvent(event);
}

// True while blocked, even with nothing listed; the base is then not asked.
bool CiCloudSwitchDetailPage::hasItems()
{
    return isSyncBlocked() || CViewDetailPage::hasItems();
}

// While blocked, the result is dropped whether ok is true or false, so the base does not act on it
// over the tip.
void CiCloudSwitchDetailPage::loadFinished(bool ok)
{
    if (isSyncBlocked())
        return;
    CViewDetailPage::loadFinished(ok);
}

bool CiCloudSwitchDetailPage::addNewItem()
{
    if (!operatorWidget())
        return false;
    // Created before the panel is cleared: when there is no editor for a new item, the one shown
    // so far stays.
    QWidget* editor = createItemEditor(getID(), true);
    if (!editor)
        return false;
    emit sigRemoveOperater();
    return runEditor(editor) == 1;
}

// The tip is the page's layout and is deleted with it. Passing false for embedded gives it the
// Refresh button that the connection below depends on.
QWidget* CiCloudSwitchDetailPage::createSyncTipPage()
{
    auto* page = new CDrawLineWidget;
    auto* tip = new CiCloudSwitchTip(fileTypeInfoByType(typeOfId(getID())).name, false);
    page->setLayout(tip);
    connect(tip, &CiCloudSwitchTip::sigRefresh, this, &CiCloudSwitchDetailPage::onRefresh);
    return page;
}

void CiCloudSwitchDetailPage::onRefresh()
{
    // The id 0 names no item, unlike the refresh after a saved editor, which passes the item's id.
    emit sigDetailOperate(TBO_REFRESH, CKvID(0));
}

// ---- CSyncWidget, WhiteBgWidget ----

CSyncWidget::CSyncWidget() : CSyncUI(true, nullptr)
{
}

// The signal goes out before the base acts, here and in stop(), so a directly connected slot hears
// of the change before the animation starts or ends.
void CSyncWidget::start()
{
    emit sigSyncUI(true);
    CSyncUI::start();
}

void CSyncWidget::stop()
{
    emit sigSyncUI(false);
    CSyncUI::stop();
}

WhiteBgWidget::WhiteBgWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
}

void WhiteBgWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With a pen set, drawRect() would also draw an outline around the white area.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 255));
    painter.drawRect(rect());
}
