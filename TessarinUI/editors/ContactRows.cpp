/*
 * Builds the rows of the contact editor and turns them back into records. An InfoWidget keeps the
 * Info it was given, shows it in a type box and a value field, and info() merges the edits into a
 * copy, so the row's id survives. InfoWidgetLayout holds its rows twice, in m_rows and in the Qt
 * layout, and both must change together, because infoList() and isAllEmpty() read m_rows alone.
 */
#include "editors/ContactRows.h"

#include "core/settings/ResourceFiles.h"
#include "core/text/DisplayText.h"
#include "editors/RecordAccess.h"
#include "widgets/Box.h"
#include "widgets/Edits.h"
#include "widgets/ElidingComboBox.h"
#include "widgets/IconButton.h"

#include <QSpacerItem>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The type strings as records hold them, kept apart from the translated item texts, so the
// language never reaches a saved record.
const QString kHome = QStringLiteral("home");
const QString kWork = QStringLiteral("work");

// The type box holds "Home", "Work" or an own label (elided); the value beside
// it takes the rest of the row, at least MinValueWidth.
constexpr int TypeBoxWidth = 110;
constexpr int MinValueWidth = 100;

const QString kComboStyle = QStringLiteral(
    "QComboBox#InfoWidgetComboBox { border: 1px solid rgb(187, 187, 187); border-radius: 3px;"
    " padding-left: 12px; padding-right: 0px; }"
    "QComboBox#InfoWidgetComboBox:hover { border: 1px solid #0183ed; }"
    "QComboBox#InfoWidgetComboBox::drop-down { border: none; }"
    "QComboBox#InfoWidgetComboBox QAbstractItemView::item { padding-left: 12px; min-height: 36px;"
    " background: #ffffff; color: #444c57; }"
    "QComboBox#InfoWidgetComboBox QAbstractItemView::item:selected { background: rgba(0,140,255,25);"
    " min-height: 36px; }"
    "QComboBox#InfoWidgetComboBox QAbstractItemView { border: 1px solid #0183ed; border-radius: 2px; }");

} // namespace

InfoWidget::InfoWidget(const Info& info, QWidget* parent) : QWidget(parent), m_info(info)
{
    m_type = new CElidingComboBox(this);
    m_type->setObjectName(QStringLiteral("InfoWidgetComboBox"));
    // The item rules in kComboStyle, such as the 36-pixel row height, need a styled item delegate
    // to take effect in the popup.
    m_type->setItemDelegate(new QStyledItemDelegate(m_type));
    m_type->setStyleSheet(kComboStyle);
    m_type->setFixedSize(TypeBoxWidth, 26);
    // Items 0 and 1 must exist before retranslate() names them, as setItemText() does nothing for
    // a missing index.
    m_type->addItem(QString());
    m_type->addItem(QString());
    m_value = new CLineEdit(this);
    m_value->setFixedHeight(26);
    m_value->setMinimumWidth(MinValueWidth);
    m_value->setStyleSheet(QStringLiteral("QLineEdit { font-size: 14px; background-color: rgb(255, 255, 255) }"));
    m_remove = new CIconButton(this);
    m_remove->setIcon(makeStateIcon({resPath(QStringLiteral("../res/tableList/delete_normal.png")),
                                     resPath(QStringLiteral("../res/tableList/delete_normal.png")),
                                     resPath(QStringLiteral("../res/tableList/delete_active.png")),
                                     resPath(QStringLiteral("../res/tableList/delete_selected.png"))}));
    m_remove->setFixedSize(26, 26);

    // The value takes what the row leaves it, so that usual numbers and
    // addresses show whole.
    auto* row = new CHBox;
    row->addWidget(m_type);
    row->addSpacing(10);
    row->addWidget(m_value, 1);
    row->addWidget(m_remove);
    setLayout(row);

    connect(m_remove, &QPushButton::clicked, this, &InfoWidget::relBtnClicked);
    connect(m_value, &QLineEdit::textChanged, this, &InfoWidget::textChanged);
    retranslate();
    setInfo();
}

void InfoWidget::setInfo()
{
    const QString type = toQString(m_info.type);
    const int known = QStringList{kHome, kWork}.indexOf(type);
    // indexOf() answers -1 for an empty type or an own label, raised here to 0: an empty type
    // therefore shows as Home, and info() then returns "home" for it. An own label such as
    // "school" becomes item 2 and is selected next.
    m_type->setCurrentIndex(std::max(known, 0));
    if (!type.isEmpty() && known < 0) {
        // The box shows an own label elided to its room.
        m_type->addItem(type);
        m_type->setCurrentIndex(2);
    }
    m_value->setText(toQString(m_info.value));
    // A value longer than the field shows from its first letter.
    m_value->setCursorPosition(0);
}

Info InfoWidget::info() const
{
    Info edited{m_info.id, m_info.type, toStdWString(m_value->text())};
    // The index decides, not the shown text, which is translated or elided. Index 2 passes both
    // tests and keeps the held label.
    if (m_type->currentIndex() == 0)
        edited.type = toStdWString(kHome);
    else if (m_type->currentIndex() == 1)
        edited.type = toStdWString(kWork);
    return edited;
}

bool InfoWidget::isEmpty() const
{
    return m_value->text().trimmed().isEmpty();
}

void InfoWidget::relBtnClicked()
{
    emit removeThisWidget();
}

void InfoWidget::textChanged(const QString&)
{
    emit changeText();
}

void InfoWidget::retranslate()
{
    m_type->setItemText(0, QObject::tr("Home"));
    m_type->setItemText(1, QObject::tr("Work"));
}

InfoWidgetLayout::InfoWidgetLayout(QWidget* parent)
    : QVBoxLayout(parent), m_spacer(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding))
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(15);
    addItem(m_spacer);
}

void InfoWidgetLayout::addInfoWidget(InfoWidget* widget)
{
    m_rows.push_back(widget);
    // Taken out and put back so that the expanding spacer stays last and pushes the rows up;
    // removeItem() does not delete it.
    removeItem(m_spacer);
    addWidget(widget, 0, Qt::AlignTop);
    addItem(m_spacer);
}

void InfoWidgetLayout::removeInfoWidget(QWidget* widget)
{
    // Neither call deletes or hides the widget; that is left to the caller. The cast pointer is
    // only compared with the list's entries, never followed.
    m_rows.remove(static_cast<InfoWidget*>(widget));
    removeWidget(widget);
}

std::list<Info> InfoWidgetLayout::infoList() const
{
    std::list<Info> rows;
    for (const InfoWidget* row : m_rows)
        rows.push_back(row->info());
    return rows;
}

bool InfoWidgetLayout::isAllEmpty() const
{
    return std::all_of(m_rows.begin(), m_rows.end(), [](const InfoWidget* row) { return row->isEmpty(); });
}
