#include "device/Placeholders.h"

#include <QLabel>

namespace {

QLabel* centredLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CTransTypeSelect::CTransTypeSelect(QWidget* parent) : CTab(parent)
{
    addTab(centredLabel(QObject::tr("1-Click Transfer")));
}

void CTransTypeSelect::close1Click()
{
    ++m_closeCount;
}
