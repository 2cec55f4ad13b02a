/*
 * Builds a device's grid of category buttons and keeps each button in step with the lists that
 * arrive for its types. The first show arms a timer, whose timeout connects the device and runs
 * the load; each finished list comes back through onInitFinished, which strikes the type from
 * m_pending, updates the button and passes the items on. What is left in m_pending decides whether
 * a load is repeated, now or on a later show. A load waits inside its call while events go on, so
 * the page can be deleted or asked to reload in the middle of it.
 */
#include "device/CategoryTypePage.h"

#include "content/jobs/RefreshExec.h"
#include "core/controller/CategoryTraits.h"
#include "core/controller/DataCategory.h"
#include "core/controller/LoadedCategories.h"
#include "core/controller/UIController.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncBase.h"
#include "core/tasks/SyncTaskMgr.h"
#include "core/usage/StatProbeApi.h"
#include "device/CategoryTypeBtn.h"
#include "widgets/Box.h"
#include "widgets/TipBar.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSpacerItem>

#include <algorithm>

int CCategoryTypePage::initDelayMs = 1000;

namespace {

// The first load is attempt 0, so one timeout runs at most 3 + 1 = 4 loads.
constexpr int MaxLoadRestarts = 3;

} // namespace

namespace {

// The button that counts a type; the type itself for types without a row.
int gridGroupOfType(int type)
{
    const CategoryTraits* row = categoryTraits(type);
    return row ? row->gridGroup : type;
}

CKvID typeId(int dev, int type)
{
    return CKvID(dev) + CKvID(type);
}

// The items of a category list; its headings (contact letters, the songs
// above the playlists) are of another type.
int itemCount(const QVector<CKvID>& items, int type)
{
    // A list of 3 headings and 40 songs counts as 40.
    return static_cast<int>(
        std::count_if(items.cbegin(), items.cend(), [type](const CKvID& id) { return typeOfId(id) == type; }));
}

} // namespace

CCategoryTypePage::CCategoryTypePage(int dev, QWidget* parent)
    : CDrawLineWidget(parent), CUIObject(CKvID(dev)), m_tipBar(new CLowVersionTipBar(this))
{
    auto* main = new CVBox;
    setLayout(main);
    m_tipBar->hide();
    auto* tipRow = new CHBox;
    tipRow->addWidget(m_tipBar);
    // Holds the row at 32 pixels or more while the tip bar is hidden, so the grid moves little
    // when the bar appears.
    tipRow->addSpacerItem(new QSpacerItem(0, 32, QSizePolicy::Fixed, QSizePolicy::Fixed));
    main->addLayout(tipRow, 0);
    main->addSpacer(0, 0);
    auto* grid = new CVBox;
    grid->setSpacing(55);
    main->addLayout(grid, 1);
    auto* firstRow = new CHBox;
    auto* secondRow = new CHBox;
    grid->addLayout(firstRow, 0);
    grid->addLayout(secondRow, 0);
    main->addSpacer(0, 0);

    // The buttons must exist before buildCategoryMap() and retranslate(), which both walk
    // m_buttons.
    createButtons({CT_Audio, CT_Picture, CT_Video}, QSize(CCategoryTypeBtn::LargeSize, CCategoryTypeBtn::LargeSize),
                  firstRow);
    createButtons({CT_Contact, CT_Message, CT_App, CT_Podcast, CT_MoreDisplay}, CCategoryTypeBtn::SmallSize, secondRow);
    buildCategoryMap();

    // Queued, so that the timer is not on the stack while the load waits
    // (the page may be removed meanwhile).
    connect(&m_initTimer, &QTimer::timeout, this, &CCategoryTypePage::onInitTimeout, Qt::QueuedConnection);
    m_initTimer.setSingleShot(true);
    usageCategory = L"my_device_primary";
    // Called from the constructor, this runs the version of this class, not an override in a
    // derived one.
    retranslate();
}

void CCategoryTypePage::buildCategoryMap()
{
    m_pending.clear();
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        m_pending.insert(it.key(), gridTypes(it.key()));
}

void CCategoryTypePage::createButtons(const QVector<int>& categories, const QSize& size, CHBox* row)
{
    row->addSpacer(0, 0);
    row->setSpacing(32);
    for (int category : categories) {
        auto* button = new CCategoryTypeBtn;
        m_buttons.insert(category, button);
        button->setBusy(true);
        button->startLoading();
        row->addWidget(button);
        button->setId(category);
        button->setMinimumSize(size);
        button->setIconSize(size);
        // The same type list that buildCategoryMap() puts into m_pending, so button and page wait
        // for the same lists.
        button->setTypes(gridTypes(category));
        connect(button, &QPushButton::clicked, this, &CCategoryTypePage::onBtnClicked);
    }
    row->addSpacer(0, 0);
}

void CCategoryTypePage::retranslate()
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const bool large = categoryFacts(it.key())->buttonLargeIcon != nullptr;
        it.value()->setToolTip(large ? QString() : categoryDisplayName(it.key()));
    }
}

void CCategoryTypePage::showEvent(QShowEvent*)
{
    // No new start while a load runs or the timer is armed, nor once everything has arrived. A
    // load that left types pending passes this test and is started again.
    if (m_loads > 0 || m_initTimer.isActive() || (m_initStarted && !isLoadUnfinished()))
        return;
    m_initStarted = true;
    m_initTimer.start(initDelayMs);
}

bool CCategoryTypePage::isLoadUnfinished() const
{
    // An unsupported device counts as finished: onInitFinished drops its lists, so its pending
    // types would never run out.
    return m_supported && std::any_of(m_pending.cbegin(), m_pending.cend(), [](const QVector<int>& types) {
               return !types.isEmpty();
           });
}

void CCategoryTypePage::runLoad()
{
    // The page may be deleted while init() waits, so m_loads is touched afterwards only if the
    // page still exists. It is a counter because reload() can start a load inside the wait of
    // another.
    QPointer<CCategoryTypePage> self(this);
    ++m_loads;
    init({});
    if (self)
        --m_loads;
}

void CCategoryTypePage::onInitTimeout()
{
    // Leaving here keeps the types pending, so the next show arms the timer again.
    CUIController* controller = CUIController::instance();
    if (!controller)
        return;
    controller->startConnectThread(device());
    // A load that ends before every list arrived (its owner stops all its
    // tasks when any device leaves) starts again while this device stays
    // ready and shown; otherwise the next show starts it.
    QPointer<CCategoryTypePage> self(this);
    for (int attempt = 0; attempt <= MaxLoadRestarts; ++attempt) {
        runLoad();
        // self is tested first because the other tests use the page. A window that is not a
        // CThreadOwerObj ends the attempts too, since init() needs it as the owner of the task.
        if (!self || !self->isLoadUnfinished() || !self->isVisible() || !dynamic_cast<CThreadOwerObj*>(self->window())
            || controller->isDevOffline(self->device()) || QCoreApplication::closingDown())
            return;
    }
}

qint64 CCategoryTypePage::init(QVector<int> types)
{
    QVector<CKvID> ids;
    if (types.isEmpty()) {
        for (const FileTypeInfo& row : fileTypeTable())
            ids.append(typeId(device(), row.dataType));
        ids.append(typeId(device(), 0));
    } else {
        for (int type : types)
            ids.append(typeId(device(), type));
    }
    auto exec = std::make_unique<CRefreshExec>(false);
    exec->setShowOffline(false);
    // Connected before the executor is moved away, as exec is empty after the move.
    connect(exec.get(), &CRefreshExec::sigInitFinished, this, &CCategoryTypePage::onInitFinished);
    auto* owner = dynamic_cast<CThreadOwerObj*>(window());
    return static_cast<qint64>(runRefreshExec(owner, std::move(exec), ids, false));
}

void CCategoryTypePage::onInitFinished(CKvID category, QVector<CKvID> items, QVector<int> days)
{
    if (!m_supported)
        return;
    const int type = typeOfId(category);
    const int cat = gridGroupOfType(type);
    if (!m_pending.contains(cat))
        return;
    QVector<int> pending = m_pending.value(cat);
    // A restarted load delivers types that arrived before; removing an absent type does nothing,
    // and the button just gets its count again.
    pending.removeOne(type);
    update();
    if (CCategoryTypeBtn* button = m_buttons.value(cat)) {
        // The empty list of a category the device could not read says
        // nothing of its items.
        const bool counted = !m_unlisted.contains(type) && isListingCounted(category);
        button->setCount(type, counted ? itemCount(items, type) : -1);
        button->setLoaded(type, true);
        // The first list of a group ends the busy state, while finishLoading() waits for the last
        // one.
        button->setBusy(false);
        if (pending.isEmpty())
            button->finishLoading();
    }
    // Stored before the signal goes out, so a receiver that asks pendingTypes() finds this type
    // already gone.
    m_pending.insert(cat, pending);
    emit sigAddItems(typeId(device(), type), items, days);
}

void CCategoryTypePage::setSupported(bool supported)
{
    // Lists dropped while the device was unsupported stay pending, so after a change back to
    // supported the next show loads them.
    m_supported = supported;
    for (CCategoryTypeBtn* button : qAsConst(m_buttons))
        button->setSupported(supported);
    m_tipBar->setVisible(!supported);
}

void CCategoryTypePage::showCount(int type, int count)
{
    if (!m_supported || type < DT_First || type > DT_Last)
        return;
    CCategoryTypeBtn* button = m_buttons.value(gridGroupOfType(type));
    if (!button)
        return;
    // Remembered for onInitFinished, which would otherwise show 0 for the empty list that follows.
    // A later count of 0 or more lifts the mark.
    if (count < 0)
        m_unlisted.insert(type);
    else
        m_unlisted.remove(type);
    button->setCount(type, count < 0 ? -1 : count);
}

void CCategoryTypePage::reload()
{
    // A page that was never shown has nothing to renew; its first show loads everything.
    if (!m_initStarted)
        return;
    // Refilled first, because the loop below takes from it the types to mark as not loaded.
    buildCategoryMap();
    m_unlisted.clear();
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        for (int type : m_pending.value(it.key()))
            it.value()->setLoaded(type, false);
        it.value()->setBusy(true);
        it.value()->startLoading();
    }
    // Last, since the page may be gone when it returns. There is one attempt here; types still
    // pending wait for the next show.
    runLoad();
}

void CCategoryTypePage::onBtnClicked()
{
    auto* button = qobject_cast<CCategoryTypeBtn*>(sender());
    if (!button)
        return;
    // With -1 the button has no type to open, so neither usage nor signal follows.
    const int type = button->currentType();
    if (type == -1)
        return;
    writeUsageAction(L"my_device_primary", L"select_file_type", categoryTraits(type)->gridUsageCode, 1);
    emit sigShowType(type);
}
