/*
 * Builds a simple photo popup and the rich text lines that report how a transfer ended.
 */
#include "content/Placeholders.h"

#include "content/CellValues.h"
#include "content/ItemRoles.h"
#include "content/ViewObj.h"
#include "widgets/Box.h"

#include <QLabel>

ImageViewer::ImageViewer(const CKvID& root, const QModelIndex& index, QWidget* parent) : PopupWindow(parent)
{
    // Only the last segment of the index's id is used and joined to root, so the photo is
    // addressed below the category or album that was passed in.
    const CKvID item = root + CKvID(lastSegment(index.data(ItemIdRole).value<CKvID>()));
    setTitle(CViewObj::joinedText(item, {L"A_NAME"}, L" "));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ImageViewerPicture"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(CViewObj::loadPixmap(item, L"A_CONTENT", QSize(MaxWidth, MaxHeight), true, false));
    contentLayout->setContentsMargins(10, 10, 10, 10);
    contentLayout->addWidget(picture);
}

QString transferTitleText(bool cancelled)
{
    return QStringLiteral("<b>%1</b>")
        .arg(cancelled ? QObject::tr("Transfer Cancelled!") : QObject::tr("Transfer Completed!"));
}

QString transferFailTipText()
{
    // The href words stay untranslated while the visible texts are translated, so a link handler
    // can compare them in any language.
    return QStringLiteral(" %1 <a  style=\"color: rgb(57, 155, 255)\" href=\"Detail\">%2</a>"
                          " <a  style=\"color: rgb(57, 155, 255)\" href=\"Solution\">%3</a>")
        .arg(QObject::tr("Some files fail to transfer."), QObject::tr("Details"), QObject::tr("Solution"));
}
