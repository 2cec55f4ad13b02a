/*
 * Lays out a heading and a wrapped hint, with a stretch below that keeps both at the top.
 */
#include "DriverPage.h"

#include <QLabel>
#include <QVBoxLayout>

CDriverPage::CDriverPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DriverPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(new QLabel(QObject::tr("Install Apple Driver"), this));
    // The two placeholders become a blank and nothing, giving "device. Click to start installing."
    // as plain text.
    auto* text = new QLabel(QObject::tr("Apple driver is required to detect the device.%1Click to start installing%2.")
                                .arg(QStringLiteral(" "), QString()),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch(1);
}
