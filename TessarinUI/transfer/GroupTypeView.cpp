/*
 * Shows the types of a transfer as counted check boxes. addType finds or makes the box of a key
 * and places it in the grid of its group; a timer then writes icon, name and count into the boxes
 * until refreshTexts stops it. The boxes and "Select all" drive each other: onItemChecked folds
 * the box states into one, onSelectAllChanged spreads that one back, and sigSelChanged reports the
 * outcome. Boxes stay in the maps while the panel lives, hidden at count 0, so a grid cell is
 * handed out once and not reused.
 */
#include "transfer/GroupTypeView.h"

#include "core/controller/CategoryTraits.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/CheckBox.h"
#include "widgets/PushButton.h"

#include <QGridLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QSpacerItem>

int viewGroupOfType(int type)
{
    const CategoryTraits* row = categoryTraits(type);
    return static_cast<int>(row ? row->viewGroup : TransferViewGroup::None);
}

CSpliterLine::CSpliterLine(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
}

void CSpliterLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(232, 244, 255, 255), 1, Qt::SolidLine));
    painter.drawLine(rect().topLeft(), rect().topRight());
}

CGroupTypeView::CGroupTypeView(QWidget* parent) : CDrawLineWidget(parent)
{
    auto* layout = new CVBox;
    layout->setSpacing(8);
    layout->setContentsMargins(16, 16, 16, 16);
    setLayout(layout);

    m_selectAll = new CCheckBox(QObject::tr("Select all"), this);
    m_selectAll->setMinimumWidth(200);
    layout->addWidget(m_selectAll, 0, Qt::AlignLeft | Qt::AlignTop);
    connect(m_selectAll, &QCheckBox::stateChanged, this, &CGroupTypeView::onSelectAllChanged);

    m_groupsBox = new CVBox;
    m_groupsBox->setContentsMargins(20, 8, 0, 8);
    m_groupsBox->setSpacing(8);
    layout->addLayout(m_groupsBox, 1);

    m_addButton = new CPushButton(QObject::tr("Add"), this);
    m_addButton->setMinimumSize(90, 30);
    layout->addWidget(m_addButton, 0, Qt::AlignHCenter | Qt::AlignBottom);
    connect(m_addButton, &QPushButton::clicked, this, &CGroupTypeView::onAddClicked);

    setBorderLines(AllLines);
    setPenBrush(QPen(QColor(212, 234, 255, 255)), Qt::NoBrush);

    // The order here is the order on screen. updateLines pairs the separators with the ascending
    // keys of m_gridOfGroup by index, so the groups must be passed in ascending order of their
    // values.
    buildGroups({int(TransferViewGroup::Other), int(TransferViewGroup::Pictures), int(TransferViewGroup::Videos),
                 int(TransferViewGroup::Audio)},
                4);

    connect(&m_refreshTimer, &QTimer::timeout, this, &CGroupTypeView::onTimeout);
    m_refreshTimer.setInterval(RefreshIntervalMs);
}

CGroupTypeView::~CGroupTypeView()
{
    m_refreshTimer.stop();
}

void CGroupTypeView::buildGroups(const QVector<int>& groups, int columns)
{
    for (int group : groups) {
        auto* grid = new QGridLayout;
        m_gridOfGroup.insert(group, grid);
        m_groupsBox->addLayout(grid);
        auto* lineBox = new CVBox;
        auto* line = new CSpliterLine(this);
        // Hidden explicitly, or the line would appear together with the panel; updateLines shows
        // it once boxes stand on both sides.
        line->hide();
        lineBox->addWidget(line);
        m_groupsBox->addLayout(lineBox);
        m_lines << line;
        m_lineBoxes << lineBox;
    }
    m_groupsBox->addSpacer(0, 0);
    m_columns = qMax(0, columns);
}

void CGroupTypeView::addType(int type, bool byCategory, int count)
{
    if (!byCategory && (type == DT_Music || type == ContactGroupType))
        return;
    const int key = byCategory ? categoryOfType(type) : type;
    // A known key only grows its count. show() brings back a box that removeType had hidden, in
    // its old cell and with its old check state.
    if (CCheckBox* box = m_boxOfType.value(key)) {
        m_countOfType[key] += count;
        box->show();
        return;
    }
    m_countOfType.insert(key, count);
    // The group of the type given, also when the key is its category.
    QGridLayout* grid = m_gridOfGroup.value(viewGroupOfType(type));
    if (!grid || m_columns == 0)
        return;
    // Cells fill row by row: with 4 columns, the sixth box of a group has cell 5 and goes to row
    // 1, column 1.
    const int cell = m_cellsOfGrid.value(grid);
    const int row = cell / m_columns;
    const int column = cell % m_columns;
    m_cellsOfGrid[grid] = cell + 1;

    CCheckBox* box = newTypeBox();
    // Entered in the map before it is checked: setCheckState fires onItemChecked, whose sum has to
    // include the new box. If three boxes are unchecked and this one is checked, the sum is 2 out
    // of 8 and "Select all" becomes partly checked.
    m_boxOfType.insert(key, box);
    box->setCheckState(Qt::Checked);
    grid->addWidget(box, row, column, 1, 1, Qt::AlignLeft);
    // One expanding spacer per row, added with the row's first box in the column after the last,
    // takes the spare width and keeps the boxes to the left.
    if (column == 0)
        grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), row, m_columns);
    updateLines();
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start();
}

CCheckBox* CGroupTypeView::newTypeBox()
{
    auto* box = new CCheckBox(QString(), this);
    connect(box, &QCheckBox::stateChanged, this, &CGroupTypeView::onItemChecked);
    // isHidden rather than isVisible, which is also false while the panel itself is not on screen.
    // The mode is set at creation only, so setSelectAllVisible has to come before the first
    // addType to affect the boxes.
    box->setImageMode(!m_selectAll->isHidden());
    box->setIconSize(QSize(28, 28));
    box->setMinimumWidth(200);
    box->setFixedHeight(36);
    return box;
}

void CGroupTypeView::removeType(int key)
{
    CCheckBox* box = m_boxOfType.value(key);
    if (!box)
        return;
    // Held at 0, so removing more items than were added does not eat into what a later addType
    // counts.
    const int count = qMax(m_countOfType.value(key) - 1, 0);
    m_countOfType[key] = count;
    box->setVisible(count > 0);
}

QVector<int> CGroupTypeView::checkedTypes() const
{
    QVector<int> keys;
    for (auto it = m_boxOfType.cbegin(); it != m_boxOfType.cend(); ++it) {
        if (it.value()->checkState() == Qt::Checked)
            keys << it.key();
    }
    return keys;
}

void CGroupTypeView::setSelectAllVisible(bool visible)
{
    m_selectAll->setVisible(visible);
    // The groups are indented by 20 under "Select all" and move to the left edge when it is
    // hidden.
    m_groupsBox->setContentsMargins(visible ? 20 : 0, 8, 0, 8);
}

void CGroupTypeView::setAddVisible(bool visible)
{
    m_addButton->setVisible(visible);
}

void CGroupTypeView::refreshTexts()
{
    // Written once more before stopping, since counts may have changed after the last tick. The
    // next new key starts the timer again.
    onTimeout();
    m_refreshTimer.stop();
}

void CGroupTypeView::retranslate()
{
    m_addButton->setText(QObject::tr("Add"));
    m_selectAll->setText(QObject::tr("Select all"));
    for (auto it = m_boxOfType.cbegin(); it != m_boxOfType.cend(); ++it)
        setTypeButton(it.value(), it.key());
}

// Writes one box from its key. A category key, or a type without a row of its own, takes the name
// and icon of its category; albums borrow those of photos.
void CGroupTypeView::setTypeButton(CCheckBox* box, int key)
{
    const bool isCategory = key > DT_NoDefault;
    const FileTypeInfo row = fileTypeInfoByType(key == DT_Album ? DT_Photo : key);
    QString text;
    QString icon;
    if (isCategory || row.dataType == DT_None) {
        const int category = categoryOfType(key);
        text = categoryDisplayName(category);
        icon = resPath(QStringLiteral("../res/categoryIcon/%1.png").arg(categoryName(category)));
    } else {
        text = row.displayName;
        icon = resPath(QStringLiteral("../res/typeIcon/%1.png").arg(row.name));
    }
    // The tooltip is set before the count is appended: a count of 3 gives a text ending in "(3)"
    // beside a tooltip with the bare name.
    box->setToolTip(text);
    box->setObjectName(QStringLiteral("_TYPE_CHECK_BTN_"));
    const int count = m_countOfType.value(key);
    if (count > 0)
        text += QStringLiteral("(%1)").arg(count);
    box->setText(text);
    box->setIcon(QIcon(icon));
}

// A separator shows only if its own group and some later one have boxes. With boxes in the first
// and third groups, the first line shows, the second group is skipped and keeps its line hidden,
// and the third has nothing after it. Cell counts never shrink, so a group skipped here has never
// had a line to hide.
void CGroupTypeView::updateLines()
{
    const QList<int> groups = m_gridOfGroup.keys();
    for (int i = 0; i < groups.size() && i < m_lines.size(); ++i) {
        if (m_cellsOfGrid.value(m_gridOfGroup.value(groups.at(i))) == 0)
            continue;
        bool laterHasBoxes = false;
        for (int j = i + 1; j < groups.size(); ++j)
            laterHasBoxes = laterHasBoxes || m_cellsOfGrid.value(m_gridOfGroup.value(groups.at(j))) > 0;
        m_lines.at(i)->setVisible(laterHasBoxes);
        const int margin = laterHasBoxes ? 8 : 0;
        m_lineBoxes.at(i)->setContentsMargins(0, margin, 0, margin);
    }
}

void CGroupTypeView::onItemChecked(int)
{
    // Adds up the Qt values, 0 for unchecked and 2 for checked, so twice the number of boxes means
    // all are checked.
    int sum = 0;
    for (CCheckBox* box : qAsConst(m_boxOfType))
        sum += box->checkState();
    Qt::CheckState state = Qt::PartiallyChecked;
    if (sum == 0)
        state = Qt::Unchecked;
    else if (sum == 2 * m_boxOfType.size())
        state = Qt::Checked;
    // Setting an unchanged state fires no stateChanged, so the signal is sent directly. Going from
    // one of three boxes checked to two, for example, stays partly checked but must still be
    // reported.
    if (m_selectAll->checkState() == state)
        emit sigSelChanged(state);
    else
        m_selectAll->setCheckState(state); // onSelectAllChanged emits
}

void CGroupTypeView::onSelectAllChanged(int state)
{
    // Partly checked comes from the boxes themselves and must not be written back to them.
    if (state != Qt::PartiallyChecked) {
        for (CCheckBox* box : qAsConst(m_boxOfType)) {
            // Disconnected while it is set, or onItemChecked would see a half-finished mix after
            // the first box and turn "Select all" back to partly checked.
            disconnect(box, &QCheckBox::stateChanged, this, &CGroupTypeView::onItemChecked);
            box->setCheckState(m_selectAll->checkState());
            connect(box, &QCheckBox::stateChanged, this, &CGroupTypeView::onItemChecked);
        }
    }
    emit sigSelChanged(state);
}

void CGroupTypeView::onAddClicked()
{
    emit sigAdd();
}

void CGroupTypeView::onTimeout()
{
    for (auto it = m_boxOfType.cbegin(); it != m_boxOfType.cend(); ++it)
        setTypeButton(it.value(), it.key());
}

void CGroupTypeView::resizeEvent(QResizeEvent* event)
{
    QWidget* parent = parentWidget();
    if (!parent || m_columns == 0) {
        CDrawLineWidget::resizeEvent(event);
        return;
    }
    // The columns share the parent's width less 100: a parent 1300 wide gives 300 to each of 4
    // columns.
    const int width = (parent->geometry().width() - 100) / m_columns;
    for (QGridLayout* grid : qAsConst(m_gridOfGroup)) {
        for (int i = 0; i < m_columns; ++i)
            grid->setColumnMinimumWidth(i, width);
    }
}
