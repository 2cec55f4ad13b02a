/*
 * Shows the category groups as a row of tiles, each with a face and a panel of data types that can
 * be opened beside it. A click on a face changes the mode of its CTypeItem, and CTypeItemGroup
 * then adjusts the other tiles to it. Check marks travel both ways: the group box sets every
 * button of the panel, and a button click sends a full, partial or empty state back to the box.
 * Two flags in CTypeItem keep these paths apart. The selection itself is read from the panel
 * buttons.
 */
#include "transfer/CategoryTiles.h"

#include "transfer/CategoryGroups.h"

#include "core/controller/CategoryTraits.h"
#include "core/controller/DataCategory.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncUI.h"
#include "widgets/CheckBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

const QColor kShadowColour(129, 144, 255, 128);

// A brush running across (horizontal) or down the painted shape.
QBrush gradientBrush(bool horizontal, const QColor& from, const QColor& to)
{
    // The end points are in units of the painted shape, (1, 0) across or (0, 1) down.
    // ObjectBoundingMode stretches them to its real size, so one brush fits any tile.
    QLinearGradient gradient(0, 0, horizontal ? 1 : 0, horizontal ? 0 : 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return QBrush(gradient);
}

} // namespace

// --- CLoadingImg

CLoadingImg::CLoadingImg(QWidget* parent) : QLabel(parent)
{
}

void CLoadingImg::setImage(const QPixmap& image)
{
    m_image = image;
    // The spare pixel each way leaves room for the hover offset of 1: a 48 by 48 picture gets a 49
    // by 49 label and is not cut off when shifted.
    setFixedSize(image.size() + QSize(1, 1));
    update();
}

void CLoadingImg::setOffset(int offset)
{
    m_offset = offset;
    update();
}

// Draws m_image itself and skips QLabel's painting, so a text or pixmap set through QLabel would
// not show.
void CLoadingImg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(m_offset, m_offset, m_image);
}

// --- CTypeSubItem

CTypeSubItem::CTypeSubItem(int type, QWidget* parent) : CIconButton(parent)
{
    // The id carries the data type, which the tool tip and selectedTypes read back later.
    setId(type);
    const QString name = fileTypeInfoByType(type).name;
    const QString normal = resPath(QStringLiteral("../res/transfer/types/%1.png").arg(name));
    const QString hover = resPath(QStringLiteral("../res/transfer/types/%1_hover.png").arg(name));
    // The disabled button looks like the normal one and the pressed one like the hovered one, so
    // two files serve four states.
    setIcon(makeStateIcon({normal, normal, hover, hover}));
    setCheckable(true);
    setChecked(true);
    setFixedSize(QPixmap(hover).size());
    connect(this, &QPushButton::clicked, this, &CTypeSubItem::onClicked);
}

// Connected to clicked, which Qt emits for a user's click but not for setChecked. setAllChecked
// can therefore change the buttons without a signal coming back for each.
void CTypeSubItem::onClicked()
{
    emit sigCheckStateChanged();
}

void CTypeSubItem::paintEvent(QPaintEvent* event)
{
    CIconButton::paintEvent(event);
    if (!isChecked())
        return;
    const QPixmap mark = checkStatePixmap(Qt::Checked, !isEnabled());
    QPainter painter(this);
    // The mark sits in the upper right corner, on top of the finished button.
    painter.drawPixmap(width() - mark.width(), 0, mark);
}

void CTypeSubItem::enterEvent(QEvent* event)
{
    CIconButton::enterEvent(event);
    if (isEnabled())
        emit sigShowToolTip(true, typeDisplayName(id()));
}

void CTypeSubItem::leaveEvent(QEvent* event)
{
    // Hides the name without asking isEnabled(), so a button disabled while the mouse is over it
    // does not leave its name behind.
    CIconButton::leaveEvent(event);
    emit sigShowToolTip(false, QString());
}

// --- CTypeSubItemGroup

CTypeSubItemGroup::CTypeSubItemGroup(int mode, int group, QWidget* parent) : CDrawLineWidget(parent), m_group(group)
{
    setFixedWidth(360);
    auto* layout = new CHBox;
    layout->setContentsMargins(48, 0, 0, 0);
    setLayout(layout);
    auto* column = new CVBox;
    column->addSpacer(0, 0);
    column->setSpacing(36);
    layout->addLayout(column);
    layout->addSpacer(0, 0);

    for (int type : categoryGroupTypes(mode, group)) {
        auto* item = new CTypeSubItem(type, this);
        connect(item, &CTypeSubItem::sigCheckStateChanged, this, &CTypeSubItemGroup::onCheckStateChanged);
        connect(item, &CTypeSubItem::sigShowToolTip, this, &CTypeSubItemGroup::onShowToolTip);
        m_subItems.append(item);
    }
    const int n = m_subItems.size();
    // A full last row still gets an empty one below it.
    m_rowCount = (n + ButtonsPerRow) / ButtonsPerRow;
    for (int row = 0; row < m_rowCount; ++row) {
        auto* rowBox = new CHBox;
        rowBox->setSpacing(32);
        // Row 1 starts at index ButtonsPerRow. The check against n ends a short last row early and
        // leaves the extra row empty when the one before it is full.
        for (int i = row * ButtonsPerRow; i < n && i < (row + 1) * ButtonsPerRow; ++i)
            rowBox->addWidget(m_subItems[i]);
        rowBox->addSpacer(0, 0);
        column->addLayout(rowBox);
    }
    column->addSpacer(0, 0);

    setBorderLines(AllLines);
    setCornerRadius(2, 2);
    setPenBrush(Qt::NoPen, Qt::white);

    // Belongs to no layout, so onShowToolTip can place it freely over the panel.
    m_toolTipLabel = new QLabel(this);
    m_toolTipLabel->hide();
    m_toolTipLabel->setAlignment(Qt::AlignCenter);
    m_toolTipLabel->setObjectName(QStringLiteral("CTypeSubItemGroupToolTipLabel"));
    m_toolTipLabel->setStyleSheet(
        QStringLiteral("QLabel#CTypeSubItemGroupToolTipLabel{ font-size: 12px; color: #5c636e;}"));
}

void CTypeSubItemGroup::setAllChecked(bool checked)
{
    for (CTypeSubItem* item : m_subItems)
        item->setChecked(checked);
}

QVector<int> CTypeSubItemGroup::selectedTypes() const
{
    QVector<int> types;
    // An album button is reported as DT_Photo, so callers do not meet DT_Album here.
    for (const CTypeSubItem* item : m_subItems)
        if (item->isChecked())
            types.append(item->id() == DT_Album ? int(DT_Photo) : item->id());
    return types;
}

void CTypeSubItemGroup::setExpanded(bool expanded)
{
    m_expanded = expanded;
    setVisible(expanded);
}

void CTypeSubItemGroup::retranslate()
{
    // The shown name is in the old language; the next hover shows the new one.
    m_toolTipLabel->hide();
}

// Each checked button counts 2. With three buttons, one checked gives 2 of 6 and a partial state,
// all three give 6 and a full one, none gives 0. It runs on a button's click, so the panel is not
// empty here.
void CTypeSubItemGroup::onCheckStateChanged()
{
    int sum = 0;
    for (const CTypeSubItem* item : m_subItems)
        if (item->isChecked())
            sum += 2;
    Qt::CheckState state = Qt::Unchecked;
    if (sum == 2 * m_subItems.size())
        state = Qt::Checked;
    else if (sum > 0)
        state = Qt::PartiallyChecked;
    emit sigCheckChanged(state);
}

void CTypeSubItemGroup::onShowToolTip(bool show, const QString& text)
{
    // The hovered button is known only through sender(), so this works as a slot and returns at
    // once when called directly.
    auto* button = qobject_cast<QWidget*>(sender());
    if (!m_toolTipLabel || !button)
        return;
    m_toolTipLabel->setVisible(show);
    m_toolTipLabel->setText(text);
    if (!show)
        return;
    // Applies the style sheet's 12px font before the text is measured; otherwise the width could
    // come from another font.
    m_toolTipLabel->ensurePolished();
    const int width = m_toolTipLabel->fontMetrics().horizontalAdvance(text);
    m_toolTipLabel->setFixedWidth(width);
    const QPoint corner = button->mapTo(this, QPoint(0, button->height()));
    // Centres the name under the button: with a text 60 wide and a button 40 wide, it starts 10
    // pixels left of the button's edge.
    m_toolTipLabel->move(corner.x() - (width - button->width()) / 2, corner.y());
    m_toolTipLabel->raise();
}

// --- CTypeItemExpander

CTypeItemExpander::CTypeItemExpander(int group, QWidget* parent)
    : CDrawLineWidget(parent), CUIObject(CKvID(group)), m_group(group)
{
    m_loadingAnimation = new CSyncUI(true, this);

    auto* layout = new CVBox;
    layout->setSpacing(15);
    layout->setContentsMargins(12, 12, 12, 0);
    setLayout(layout);

    m_checkBox = new CCheckBox(QString(), this);
    m_checkBox->setFixedSize(20, 20);
    // Set before stateChanged is connected, so the initial check mark does not run onStateChanged.
    m_checkBox->setCheckState(Qt::Checked);
    connect(m_checkBox, &QCheckBox::stateChanged, this, &CTypeItemExpander::onStateChanged);
    layout->addWidget(m_checkBox, 0, Qt::AlignRight);
    layout->addSpacer(0, 0);
    m_loadingImg = new CLoadingImg(this);
    layout->addWidget(m_loadingImg, 0, Qt::AlignHCenter);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("CTypeItemExpanderLabel"));
    layout->addWidget(m_nameLabel, 0, Qt::AlignHCenter);
    layout->addSpacer(0, 0);

    setBorderLines(AllLines);
    setCornerRadius(2, 2);
    // Needs the animation, the picture and the name label, so it comes after all three are
    // created.
    retranslate();
    setFixedWidth(WideWidth);
    connect(m_loadingAnimation, &CSyncUI::sigFrameChanged, this, &CTypeItemExpander::onFrameChanged);
    m_loadingAnimation->setGif(loadingGifPath(group));
    m_loadingAnimation->setSize(48, 48);
}

namespace {

// The row of a tile group; any group without tiles shows as "More".
const CategoryFacts& groupFacts(int group)
{
    // The fallback is used without a test of its own, so the table must hold a row for
    // CT_MoreDisplay.
    const CategoryFacts* facts = categoryFacts(group);
    return facts && facts->tileName ? *facts : *categoryFacts(CT_MoreDisplay);
}

} // namespace

// Unlike iconPath, this has no fallback to More: a group without a stem gets an empty path.
QString CTypeItemExpander::loadingGifPath(int group)
{
    const CategoryFacts* facts = categoryFacts(group);
    if (!facts || !facts->tileStem)
        return {};
    return resPath(QStringLiteral("../res/transfer/loading_%1.gif").arg(QLatin1String(facts->tileStem)));
}

QString CTypeItemExpander::iconPath(int group, bool expanded)
{
    return resPath(
        QStringLiteral("../res/categoryIcon/%1_%2.png")
            .arg(QLatin1String(groupFacts(group).tileStem), expanded ? QStringLiteral("a") : QStringLiteral("e")));
}

void CTypeItemExpander::setCheckState(Qt::CheckState state)
{
    m_checkBox->setCheckState(state);
}

Qt::CheckState CTypeItemExpander::checkState() const
{
    return m_checkBox->checkState();
}

void CTypeItemExpander::setWidthMode(bool wide, bool expanded)
{
    m_expanded = expanded;
    setFixedWidth(wide ? WideWidth : NarrowWidth);
    updateStyle();
}

// Starting shows a frame at once instead of waiting for the first sigFrameChanged. Ending does
// nothing unless the animation is running.
void CTypeItemExpander::setLoading(bool loading)
{
    if (loading) {
        m_loadingAnimation->start();
        showCurrentFrame();
    } else if (isLoading()) {
        // Stops before restyling, because retranslate asks isLoading() to choose between the frame
        // and the group icon.
        m_loadingAnimation->stop();
        // The group icon comes back in place of the last frame.
        updateStyle();
    }
}

bool CTypeItemExpander::isLoading() const
{
    return m_loadingAnimation->isSyncing();
}

void CTypeItemExpander::updateStyle()
{
    retranslate();
    if (m_expanded)
        setPenBrush(Qt::NoPen, gradientBrush(false, QColor(173, 172, 255, 255), QColor(131, 166, 255, 255)));
    else
        setPenBrush(Qt::NoPen, Qt::white);
    update();
}

// Sets the name, its colour and the picture together, since all three depend on the language or on
// m_expanded. updateStyle relies on this for every change of look. While loading, the current
// frame stays in place of the icon.
void CTypeItemExpander::retranslate()
{
    const QString name = QCoreApplication::translate("QObject", groupFacts(m_group).tileName);
    m_nameLabel->setStyleSheet(
        m_expanded
            ? QStringLiteral("QLabel#CTypeItemExpanderLabel{font-size: 16px; color: rgba(255, 255, 255, 1);}")
            : QStringLiteral("QLabel#CTypeItemExpanderLabel{font-size: 16px; color: rgba(121, 122, 159, 0.8);}"));
    m_nameLabel->setText(name);
    if (isLoading())
        showCurrentFrame();
    else
        m_loadingImg->setImage(QPixmap(iconPath(m_group, m_expanded)));
}

void CTypeItemExpander::onStateChanged(int state)
{
    // A partial state comes from single choices in the panel; passing it on as check all or none
    // would wipe them out.
    if (state == Qt::PartiallyChecked)
        return;
    updateStyle();
    emit sigCheckAll(state == Qt::Checked);
}

void CTypeItemExpander::onFrameChanged(int)
{
    showCurrentFrame();
}

void CTypeItemExpander::showCurrentFrame()
{
    QPixmap frame = m_loadingAnimation->curPixmap();
    const QSize size = m_loadingAnimation->size();
    // Scales only when the size differs and keeps the proportions: a 96 by 48 frame for a 48 by 48
    // box becomes 48 by 24.
    if (!frame.isNull() && size.isValid() && frame.size() != size)
        frame = frame.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_loadingImg->setImage(frame);
}

void CTypeItemExpander::showEvent(QShowEvent* event)
{
    CDrawLineWidget::showEvent(event);
    updateStyle();
}

void CTypeItemExpander::enterEvent(QEvent* event)
{
    CDrawLineWidget::enterEvent(event);
    // Under the mouse, the picture moves one pixel right and down; leaveEvent puts it back.
    m_loadingImg->setOffset(isEnabled() ? 1 : 0);
}

void CTypeItemExpander::leaveEvent(QEvent* event)
{
    CDrawLineWidget::leaveEvent(event);
    m_loadingImg->setOffset(0);
}

void CTypeItemExpander::changeEvent(QEvent* event)
{
    // The face undoes its own disabling while its parent is enabled. setEnabled(true) sends a
    // second EnabledChange, which finds isEnabled() true and goes on to the base class, so this
    // does not loop.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        event->ignore();
        setEnabled(true);
        return;
    }
    CDrawLineWidget::changeEvent(event);
}

// --- CTypeItem

CTypeItem::CTypeItem(int mode, int group, QWidget* parent) : CDrawLineWidget(parent), m_group(group)
{
    auto* layout = new CHBox;
    layout->setContentsMargins(1, 1, 1, 1);
    setLayout(layout);

    m_expander = new CTypeItemExpander(group, this);
    connect(m_expander, &CDrawLineWidget::clicked, this, &CTypeItem::onExpanderClicked);
    connect(m_expander, &CTypeItemExpander::sigCheckAll, this, &CTypeItem::onCheckAll);
    auto* faceBox = new CVBox;
    faceBox->addWidget(m_expander, 1);
    layout->addLayout(faceBox);

    m_subItemGroup = new CTypeSubItemGroup(mode, group, this);
    connect(m_subItemGroup, &CTypeSubItemGroup::sigCheckChanged, this, &CTypeItem::onCheckChanged);
    layout->addWidget(m_subItemGroup);
    // The panel starts closed, and applyExpandMode below needs both children in place.
    m_subItemGroup->setExpanded(false);

    setCornerRadius(2, 2);
    setBorderLines(AllLines);
    setDropShadow(this, 0, 4, 8, kShadowColour);
    applyExpandMode();
}

void CTypeItem::setState(int state)
{
    m_state = state;
    // A tile with nothing checked takes no part in the loading and is hidden instead. A later
    // state does not show it again here; onItemClicked of the group shows every tile.
    if (state == Loading && checkState() == Qt::Unchecked)
        hide();
    else
        m_expander->setLoading(state == Loading);
    update();
}

// Normal is a wide face without panel, Expanded a narrow face with its panel, Compact a narrow
// face without one. Setting the mode alone changes nothing on screen until this runs.
void CTypeItem::applyExpandMode()
{
    if (!m_expander || !m_subItemGroup)
        return;
    switch (m_expandMode) {
    case Normal:
        m_expander->setWidthMode(true, false);
        m_subItemGroup->setExpanded(false);
        break;
    case Expanded:
        m_expander->setWidthMode(false, true);
        m_subItemGroup->setExpanded(true);
        break;
    case Compact:
        m_expander->setWidthMode(false, false);
        m_subItemGroup->setExpanded(false);
        break;
    default:
        break;
    }
}

void CTypeItem::updateStyle()
{
    if (!m_expander)
        return;
    // A partial check counts as chosen too, so one selected type is enough for the coloured border
    // and the shadow.
    if (m_expander->checkState() != Qt::Unchecked) {
        setPenBrush(QPen(gradientBrush(true, QColor(90, 199, 249, 255), QColor(124, 128, 255, 255)), 1), Qt::white);
        setDropShadow(this, 0, 4, 8, kShadowColour);
    } else {
        setPenBrush(Qt::NoPen, Qt::white);
        hideDropShadow(this);
    }
    update();
}

QVector<int> CTypeItem::selectedTypes() const
{
    return m_subItemGroup ? m_subItemGroup->selectedTypes() : QVector<int>();
}

Qt::CheckState CTypeItem::checkState() const
{
    return m_expander ? m_expander->checkState() : Qt::Unchecked;
}

void CTypeItem::onExpanderClicked()
{
    if (m_state == Loading)
        return;
    // Swallows the one click that follows a press on the group box, so checking a group does not
    // also open or close its tile.
    if (m_ignoreNextClick) {
        m_ignoreNextClick = false;
        return;
    }
    // Both Normal and Compact lead to Expanded. The mode must change before clicked is emitted,
    // because the group reads it to set the other tiles.
    m_expandMode = m_expandMode == Expanded ? Normal : Expanded;
    emit clicked();
}

void CTypeItem::onCheckAll(bool checked)
{
    // A press on the group box also ends as a click on the face; a change
    // that comes from the panel has no such click to swallow.
    if (!m_followingPanel)
        m_ignoreNextClick = true;
    if (m_expander && m_subItemGroup) {
        m_subItemGroup->setAllChecked(checked);
        m_expander->updateStyle();
        updateStyle();
        emit sigItemClicked();
    }
}

void CTypeItem::onCheckChanged(Qt::CheckState state)
{
    if (!m_expander)
        return;
    // setCheckState can run onCheckAll before it returns, so the flag has to surround the call.
    // Without it, the next real click on the face would be swallowed.
    m_followingPanel = true;
    m_expander->setCheckState(state);
    m_followingPanel = false;
    updateStyle();
    // When the box changes to full or empty, onCheckAll has already emitted this signal once.
    // Treat it as a notice to read the selection again, not as a count of clicks.
    emit sigItemClicked();
}

void CTypeItem::showEvent(QShowEvent* event)
{
    CDrawLineWidget::showEvent(event);
    // Restyles on the first show that finds the flag set; later shows keep the look.
    if (m_needsStyle) {
        m_needsStyle = false;
        updateStyle();
    }
}

// --- CTypeItemGroup

CTypeItemGroup::CTypeItemGroup(int mode)
{
    addSpacer(0, 0);
    setSpacing(25);
    for (int group : categoryGroupOrder()) {
        auto* item = new CTypeItem(mode, group);
        connect(item, &CDrawLineWidget::clicked, this, &CTypeItemGroup::onItemClicked);
        connect(item, &CTypeItem::sigItemClicked, this, &CTypeItemGroup::onItemChecked);
        addWidget(item);
        m_items.append(item);
    }
    addSpacer(0, 0);
}

CTypeItemGroup::~CTypeItemGroup()
{
    // Tiles with a parent are left to that parent, and the QPointer is null if it has already
    // deleted them. Only tiles that never got a parent are deleted here.
    for (const QPointer<CTypeItem>& item : m_items)
        if (item && !item->parentWidget())
            delete item.data();
}

QVector<CTypeItem*> CTypeItemGroup::items() const
{
    QVector<CTypeItem*> out;
    for (const QPointer<CTypeItem>& item : m_items)
        if (item)
            out.append(item.data());
    return out;
}

CTypeItem* CTypeItemGroup::itemOfGroup(int group) const
{
    for (CTypeItem* item : items())
        if (item->group() == group)
            return item;
    return nullptr;
}

void CTypeItemGroup::setItemState(int group, int state)
{
    if (CTypeItem* item = itemOfGroup(group))
        item->setState(state);
}

void CTypeItemGroup::setAllStates(int state)
{
    for (CTypeItem* item : items())
        item->setState(state);
}

QVector<int> CTypeItemGroup::selectedTypes() const
{
    QVector<int> types;
    for (const CTypeItem* item : items())
        types += item->selectedTypes();
    return types;
}

QVector<int> CTypeItemGroup::selectedGroups() const
{
    QVector<int> groups;
    // A group counts as soon as one of its types is checked, so partly checked tiles are included.
    for (const CTypeItem* item : items())
        if (!item->selectedTypes().isEmpty())
            groups.append(item->group());
    return groups;
}

void CTypeItemGroup::collapseAll()
{
    for (CTypeItem* item : items()) {
        item->setExpandMode(CTypeItem::Normal);
        item->applyExpandMode();
    }
}

// Arranges the row after a tile has switched its own mode. Opening Audio from the normal row makes
// the others Compact; clicking Video next opens Video and turns Audio Compact; clicking Video
// again returns all to Normal.
void CTypeItemGroup::onItemClicked()
{
    auto* clicked = qobject_cast<CTypeItem*>(sender());
    if (!clicked)
        return;
    const QVector<CTypeItem*> tiles = items();
    // Hidden tiles take no room in the layout, so the row does not pass through half-changed
    // widths while the modes are applied one by one.
    for (CTypeItem* item : tiles)
        item->hide();
    const int others = clicked->expandMode() == CTypeItem::Expanded ? CTypeItem::Compact : CTypeItem::Normal;
    for (CTypeItem* item : tiles)
        if (item != clicked)
            item->setExpandMode(others);
    // Each tile gets its new widths before it is shown again. This also brings back a tile that
    // setState had hidden.
    for (CTypeItem* item : tiles) {
        item->applyExpandMode();
        item->show();
        item->updateStyle();
    }
}

void CTypeItemGroup::onItemChecked()
{
    emit sigItemChecked();
}
