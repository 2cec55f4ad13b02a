/*
 * Shows the button that starts a 1-Click transfer and reports its press through signals. The owner
 * connects the selections to sigWillGoOn and calls onSetEnabled() when they change; a press emits
 * sigDisableBack and then sigStartTrans.
 */
#include "transfer/TransferArea.h"

#include "transfer/PrepareData.h"

#include "widgets/Box.h"
#include "widgets/SyncButton.h"

CTransferArea::CTransferArea(int mode, QWidget* parent) : CDrawLineWidget(parent), CUIObject(CKvID(mode)), m_mode(mode)
{
    m_layout = new CHBox;
    setLayout(m_layout);
    m_layout->addSpacer(0, 0);
    m_button = new CClrButton(this);
    m_button->setObjectName(QStringLiteral("CTransferAreaBtn"));
    m_button->setMinimumWidth(160);
    m_button->setFixedHeight(48);
    m_button->setFontPixelSize(20);
    m_layout->addWidget(m_button, 0, Qt::AlignBottom);
    m_layout->addSpacer(0, 0);
    connect(m_button, &QPushButton::clicked, this, &CTransferArea::onBtnClicked);
    // Both calls use the layout and the button made above, so they must come last.
    updateMargins();
    retranslate();
}

void CTransferArea::retranslate()
{
    switch (m_mode) {
    case TRANS_PC2DEVICE:
        m_button->setText(QObject::tr("Import"));
        break;
    case TRANS_DEVICE2DEVICE:
        m_button->setText(QObject::tr("Copy"));
        break;
    default:
        m_button->setText(QObject::tr("Transfer"));
        break;
    }
}

void CTransferArea::onBtnClicked()
{
    // Back is reported as disabled before the start, so directly connected slots handle it before
    // loading begins.
    emit sigDisableBack(true);
    emit sigStartTrans();
}

void CTransferArea::onSetEnabled()
{
    // With no slot connected ok stays true. Slots must be connected directly, as ok is a local
    // that is read right after the emit.
    bool ok = true;
    emit sigWillGoOn(ok);
    setButtonDisabled(!ok);
}

void CTransferArea::setButtonDisabled(bool disabled)
{
    m_button->setButtonEnabled(disabled);
}

bool CTransferArea::isButtonDisabled() const
{
    return !m_button || !m_button->isEnabled();
}

void CTransferArea::setLowTipShown(bool shown)
{
    m_lowTipShown = shown;
    updateMargins();
}

void CTransferArea::updateMargins()
{
    // The low tip takes 30 pixels from the bottom margin, 40 down to 10.
    m_layout->setContentsMargins(20, 0, 20, m_lowTipShown ? 10 : 40);
}

void CTransferArea::showEvent(QShowEvent* event)
{
    CDrawLineWidget::showEvent(event);
    updateMargins();
}
