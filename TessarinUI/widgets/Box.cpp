/*
 * Builds a Qt box layout whose one direction flag serves twice: it picks the layout direction and
 * tells addSpacer which way the spacer may expand.
 */
#include "widgets/Box.h"

#include <QSpacerItem>

CBox::CBox(bool horizontal)
    : QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom), horizontal(horizontal)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

void CBox::addSpacer(int w, int h)
{
    if (horizontal)
        addItem(new QSpacerItem(w, h, QSizePolicy::Expanding, QSizePolicy::Minimum));
    else
        addItem(new QSpacerItem(w, h, QSizePolicy::Minimum, QSizePolicy::Expanding));
}
