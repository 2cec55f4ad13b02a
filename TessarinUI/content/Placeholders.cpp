#include "content/Placeholders.h"

#include "content/ViewObj.h"
#include "core/controller/DataCategory.h"
#include "widgets/Box.h"

#include <QLabel>
#include <QObject>
#include <QPushButton>

QString transferTitleText(bool cancelled)
{
    return QStringLiteral("<b>%1</b>")
        .arg(cancelled ? QObject::tr("Transfer Cancelled!") : QObject::tr("Transfer Completed!"));
}

QString transferFailTipText()
{
    return QStringLiteral(" %1 <a  style=\"color: rgb(57, 155, 255)\" href=\"Detail\">%2</a>"
                          " <a  style=\"color: rgb(57, 155, 255)\" href=\"Solution\">%3</a>")
        .arg(QObject::tr("Some files fail to transfer."), QObject::tr("Details"), QObject::tr("Solution"));
}

CPlaceholderEditor::CPlaceholderEditor(const CKvID& item, bool create, QWidget* page)
    : CFakeDlg(item, page), m_title(new QLabel), m_close(new QPushButton)
{
    contentLayout->setContentsMargins(20, 20, 20, 20);
    contentLayout->setSpacing(12);
    m_title->setWordWrap(true);
    contentLayout->addWidget(m_title);
    if (!create) {
        auto* name = new QLabel(CViewObj::joinedText(item, {L"A_NAME"}, L" "));
        name->setWordWrap(true);
        contentLayout->addWidget(name);
    }
    contentLayout->addStretch(1);
    contentLayout->addWidget(m_close, 0, Qt::AlignRight);
    connect(m_close, &QPushButton::clicked, this, &CFakeDlg::hide);
    retranslate();
}

void CPlaceholderEditor::retranslate()
{
    m_title->setText(QStringLiteral("<b>%1</b>").arg(typeDisplayName(typeOfId(getID()))));
    m_close->setText(QObject::tr("Close"));
}

BookmarkDetailDialog::BookmarkDetailDialog(int kind, const CKvID& item, QWidget* page)
    : CPlaceholderEditor(item, false, page), m_kind(kind)
{
}

BookmarkCreateDialog::BookmarkCreateDialog(const CKvID& parent, QWidget* page) : CPlaceholderEditor(parent, true, page)
{
}

ContactDetailDialog::ContactDetailDialog(const CKvID& contact, QWidget* page) : CPlaceholderEditor(contact, false, page)
{
}

ContactCreateDialog::ContactCreateDialog(const CKvID& parent, QWidget* page) : CPlaceholderEditor(parent, true, page)
{
}

MessageDetailDialog::MessageDetailDialog(const CKvID& conversation, QWidget* page)
    : CPlaceholderEditor(conversation, false, page)
{
}

NoteDetailDialog::NoteDetailDialog(const CKvID& note, QWidget* page) : CPlaceholderEditor(note, false, page)
{
}

NoteCreateDialog::NoteCreateDialog(const CKvID& parent, QWidget* page) : CPlaceholderEditor(parent, true, page)
{
}
