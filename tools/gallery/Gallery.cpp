/*
 * Fills one window with the program's custom widgets in sample states. The constructor gets a
 * content widget from each sample method, has section() wrap it in a captioned frame and places
 * that frame in a grid. section() also appends the frame to m_sections, the only member these
 * methods write. Widgets made without a parent get one when they are added to a layout that is
 * installed on a widget, and are deleted with that parent.
 */
#include "Gallery.h"

#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/CheckBox.h"
#include "widgets/ClickLabels.h"
#include "widgets/DrawLineWidget.h"
#include "widgets/Edits.h"
#include "widgets/ExtraButtons.h"
#include "widgets/FakeDlg.h"
#include "widgets/IconButton.h"
#include "widgets/Line.h"
#include "widgets/LoadingLabel.h"
#include "widgets/LoopingDialog.h"
#include "widgets/Progress.h"
#include "widgets/PushButton.h"
#include "widgets/RadioButton.h"
#include "widgets/ScrollBar.h"
#include "widgets/SyncButton.h"
#include "widgets/Tab.h"
#include "widgets/TransTitle.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace {

// An item dialog as the content pages show it over their lists.
class SampleDialog : public CFakeDlg
{
public:
    explicit SampleDialog(QWidget* parent) : CFakeDlg(CKvID(0), parent)
    {
        setBorderLines(CDrawLineWidget::AllLines);
        contentLayout->setContentsMargins(12, 10, 12, 10);
        contentLayout->setSpacing(8);
        contentLayout->addWidget(new QLabel(QStringLiteral("Bookmark name")));
        contentLayout->addWidget(new CLineEdit(QStringLiteral("Korvane"), this));
        auto* buttons = new CHBox;
        buttons->setSpacing(8);
        buttons->addSpacer(0, 0);
        auto* save = new CPushButton(QStringLiteral("Save"), this);
        // Save gets the preset that buttonSamples shows as "Blue"; Cancel keeps the default, shown
        // there as "White".
        save->setStylePreset(false);
        auto* cancelButton = new CPushButton(QStringLiteral("Cancel"), this);
        for (CPushButton* b : {save, cancelButton}) {
            b->setFixedSize(90, 28);
            buttons->addWidget(b);
        }
        contentLayout->addLayout(buttons);
        // SIGNAL and SLOT connections are matched by name at run time. SampleDialog has no
        // Q_OBJECT and declares no slots, so both slots must come from a base class; after a
        // rename there this still compiles, but Qt only prints a warning and the button does
        // nothing.
        connect(save, SIGNAL(clicked()), this, SLOT(onSaveButtonClicked()));
        connect(cancelButton, SIGNAL(clicked()), this, SLOT(cancel()));
    }

    // The texts above are fixed literals, so there is nothing to set again when the language
    // changes.
    void retranslate() override { }
};

// Puts the widgets side by side in a new holder. box is already the holder's layout when they are
// added, so each one moves under this holder at once, whatever parent it was made with. That is
// why buttonSamples can create its buttons on the outer holder and still pass them here.
QWidget* row(std::initializer_list<QWidget*> widgets)
{
    auto* holder = new QWidget;
    auto* box = new CHBox;
    box->setSpacing(10);
    holder->setLayout(box);
    for (QWidget* w : widgets)
        box->addWidget(w);
    box->addSpacer(0, 0);
    return holder;
}

// Makes a 70x40 sample. mask goes unchanged to setBorderLines, so it must be a value that
// CDrawLineWidget accepts, and radius serves for both corner directions.
CDrawLineWidget* framed(int mask, int radius, const QBrush& brush)
{
    auto* w = new CDrawLineWidget;
    w->setFixedSize(70, 40);
    w->setCornerRadius(radius, radius);
    w->setPenBrush(QPen(QColor(15, 161, 249), 1), brush);
    w->setBorderLines(mask);
    return w;
}

} // namespace

WidgetGallery::WidgetGallery(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tessarin widget gallery"));
    setAutoFillBackground(true);
    // QPalette derives its roles from this one colour. The auto-fill set above then paints the
    // Window role, here white, behind the panels.
    setPalette(QPalette(Qt::white));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(12);
    grid->addWidget(section(QStringLiteral("Line-drawn widgets"), drawLineSamples()), 0, 0);
    grid->addWidget(section(QStringLiteral("Page stack"), pageStackSample()), 0, 1);
    // Row 1, column 0, one row high and two columns wide: the buttons need the full width. The
    // other eight sections take two cells in each of four rows, which makes five rows for nine
    // sections. The calls run from left to right and top to bottom, and m_sections keeps that
    // order.
    grid->addWidget(section(QStringLiteral("Buttons"), buttonSamples()), 1, 0, 1, 2);
    grid->addWidget(section(QStringLiteral("Check box and radio buttons"), checkSamples()), 2, 0);
    grid->addWidget(section(QStringLiteral("Labels and edits"), labelAndEditSamples()), 2, 1);
    grid->addWidget(section(QStringLiteral("Progress"), progressSamples()), 3, 0);
    grid->addWidget(section(QStringLiteral("Busy"), busySamples()), 3, 1);
    grid->addWidget(section(QStringLiteral("Title"), titleSample()), 4, 0);
    grid->addWidget(section(QStringLiteral("In-window dialog"), dialogSample()), 4, 1);
}

// Takes over content by adding it to the panel's layout. The returned panel has no parent yet; the
// constructor's grid gives it one.
QWidget* WidgetGallery::section(const QString& title, QWidget* content)
{
    auto* panel = new CDrawLineWidget;
    panel->setBorderLines(CDrawLineWidget::AllLines);
    panel->setCornerRadius(4, 4);
    auto* box = new CVBox;
    box->setContentsMargins(10, 8, 10, 8);
    box->setSpacing(6);
    panel->setLayout(box);
    auto* caption = new QLabel(title);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; color: #4b434d;"));
    // The caption goes in ahead of content, which may hold labels too: GalleryTest names a failing
    // section by the label that findChild returns for the panel.
    box->addWidget(caption);
    box->addWidget(new CLine(true));
    box->addWidget(content);
    m_sections.append(panel);
    return panel;
}

QWidget* WidgetGallery::drawLineSamples()
{
    // The masks are 0, 1 | 4 = 5, 8 and 15, the last one with square and with rounded corners. A
    // default QBrush has no fill pattern, so the second and fourth samples show their lines
    // without a filling.
    return row({framed(0, 0, QBrush(QColor(223, 246, 239))), framed(1 | 4, 0, QBrush()),
                framed(8, 0, QBrush(QColor(254, 252, 232))), framed(15, 0, QBrush()),
                framed(15, 6, QBrush(QColor(232, 238, 245)))});
}

QWidget* WidgetGallery::pageStackSample()
{
    auto* holder = new QWidget;
    auto* box = new CVBox;
    holder->setLayout(box);
    auto* tab = new CTab;
    tab->setBorderLines(CDrawLineWidget::AllLines);
    tab->setFixedHeight(60);
    const QColor colours[] = {QColor(88, 201, 255), QColor(155, 106, 255), QColor(118, 121, 251)};
    // Labels and page indexes both count from 0, so "page 2" is the third page. The second loop
    // must run over the same range, since its buttons pass i as the page index.
    for (int i = 0; i < 3; ++i) {
        auto* page = new CDrawLineWidget;
        page->setPenBrush(QPen(Qt::NoPen), QBrush(colours[i]));
        auto* pageBox = new CVBox;
        page->setLayout(pageBox);
        auto* text = new QLabel(QStringLiteral("page %1").arg(i));
        text->setAlignment(Qt::AlignCenter);
        pageBox->addWidget(text);
        tab->addTab(page);
    }
    auto* buttons = new QWidget;
    auto* buttonBox = new CHBox;
    buttonBox->setSpacing(6);
    buttons->setLayout(buttonBox);
    for (int i = 0; i < 3; ++i) {
        auto* switcher = new CPushButton(QStringLiteral("Page %1").arg(i), buttons);
        switcher->setFixedSize(70, 24);
        // i is captured by value because the loop variable is gone by the time of a click. tab is
        // the context object, so the connection ends when tab is destroyed and the lambda never
        // uses a dead pointer.
        QObject::connect(switcher, &QPushButton::clicked, tab, [tab, i] { tab->setCurrentIndex(i, true); });
        buttonBox->addWidget(switcher);
    }
    buttonBox->addSpacer(0, 0);
    // Starts on the middle page, "page 1". This has to follow the first loop, which adds the page
    // with that index.
    tab->setCurrentIndex(1, false);
    box->addWidget(tab);
    box->addWidget(buttons);
    return holder;
}

QWidget* WidgetGallery::buttonSamples()
{
    auto* holder = new QWidget;
    auto* box = new CVBox;
    box->setSpacing(8);
    holder->setLayout(box);

    auto* white = new CPushButton(QStringLiteral("White"), holder);
    auto* blue = new CPushButton(QStringLiteral("Blue"), holder);
    blue->setStylePreset(false);
    auto* disabled = new CPushButton(QStringLiteral("Disabled"), holder);
    disabled->setEnabled(false);
    auto* rounded = new CPushButton(QStringLiteral("Radius 12, 16 px"), holder);
    rounded->setObjectName(QStringLiteral("GalleryRounded"));
    rounded->setStylePreset(false);
    rounded->setRadius(12);
    rounded->setFontPixelSize(16);
    for (CPushButton* b : {white, blue, disabled, rounded})
        b->setFixedSize(130, 32);
    // row() moves the four buttons from holder into a holder of its own, which then becomes one
    // line of this column.
    box->addWidget(row({white, blue, disabled, rounded}));

    // One list of image paths serves all three close buttons, which differ only in being plain,
    // selected or disabled.
    const QStringList close = stateImagePaths(QStringLiteral("close"), QStringLiteral("titleBar"),
                                              QStringLiteral("png"));
    auto* icon = new CIconButton(close, holder);
    auto* selected = new CIconButton(close, holder);
    selected->setSelected(true);
    auto* iconDisabled = new CIconButton(close, holder);
    iconDisabled->setEnabled(false);
    auto* withText = new CIconButton(QStringLiteral("Settings"), holder);
    withText->setIcon(
        makeStateIcon(stateImagePaths(QStringLiteral("maximize"), QStringLiteral("titleBar"), QStringLiteral("png"))));
    for (CIconButton* b : {icon, selected, iconDisabled})
        b->setFixedSize(32, 32);
    withText->setFixedSize(110, 32);
    withText->setStyleSheet(QStringLiteral("color: white;"));
    // Title-bar images are drawn for a dark bar.
    auto* titleBar = new CDrawLineWidget(holder);
    titleBar->setPenBrush(QPen(Qt::NoPen), QBrush(QColor(50, 54, 90)));
    auto* barBox = new CHBox;
    barBox->setContentsMargins(6, 4, 6, 4);
    barBox->setSpacing(8);
    titleBar->setLayout(barBox);
    for (QWidget* w : std::initializer_list<QWidget*>{icon, selected, iconDisabled, withText})
        barBox->addWidget(w);
    // The contents need 242 pixels: three icons of 32 (96), the text button of 110, three gaps of
    // 8 (24) and two side margins of 6 (12). A wider button or another icon soon needs more than
    // 260.
    titleBar->setFixedWidth(260);
    box->addWidget(row({titleBar}));

    auto* spinning = new CSyncButton(QStringLiteral("Working"), holder);
    spinning->start();
    auto* clr = new CClrButton(QStringLiteral("Transfer"), holder);
    auto* flat = new CClrButton(QStringLiteral("No shadow"), holder);
    flat->setShadowEnabled(false);
    auto* clrDisabled = new CClrButton(QStringLiteral("Disabled"), holder);
    clrDisabled->setButtonEnabled(true);
    // The element type is spelled out because the list mixes CSyncButton and CClrButton pointers,
    // from which a plain braced list could not deduce one.
    for (CPushButton* b : std::initializer_list<CPushButton*>{spinning, clr, flat, clrDisabled})
        b->setFixedSize(130, 36);
    box->addWidget(row({spinning, clr, flat, clrDisabled}));

    auto* device = new CDeviceViewBtn(holder);
    device->setText(QStringLiteral("iPhone of Anna"));
    device->setIcon(QIcon(resPath(QStringLiteral("../res/deviceInfo/iphone_s.png"))));
    // The hint is read after the text and icon are set so that it can take them into account;
    // later changes would not resize the button.
    device->setFixedSize(device->sizeHint());
    auto* iconText = new CIconTextBtn(QStringLiteral("Export to computer"), holder);
    iconText->setIcon(
        makeTwoModeIcon(stateImagePaths(QStringLiteral("info"), QStringLiteral("deviceInfo"), QStringLiteral("png"))));
    iconText->setFixedSize(170, 32);
    auto* orange = new ColorfulIconButton(QStringLiteral("Orange"), true, holder);
    auto* outlined = new ColorfulIconButton(QStringLiteral("Outlined"), false, holder);
    for (ColorfulIconButton* b : {orange, outlined})
        b->setFixedSize(b->minimumSizeHint() + QSize(10, 10));
    box->addWidget(row({device, iconText, orange, outlined}));
    return holder;
}

QWidget* WidgetGallery::checkSamples()
{
    auto* holder = new QWidget;
    auto* box = new CVBox;
    box->setSpacing(6);
    holder->setLayout(box);
    auto* unchecked = new CCheckBox(QStringLiteral("Unchecked"), holder);
    auto* partly = new CCheckBox(QStringLiteral("Partly checked"), holder);
    partly->setTristate(true);
    partly->setCheckState(Qt::PartiallyChecked);
    auto* checked = new CCheckBox(QStringLiteral("Checked"), holder);
    checked->setCheckState(Qt::Checked);
    auto* disabled = new CCheckBox(QStringLiteral("Disabled, checked"), holder);
    disabled->setCheckState(Qt::Checked);
    disabled->setEnabled(false);
    auto* elided = new CCheckBox(QStringLiteral("A long description shortened in the middle to fit"), holder);
    elided->setFixedWidth(180);
    for (CCheckBox* c : {unchecked, partly, checked, disabled, elided}) {
        c->setMinimumHeight(22);
        box->addWidget(c);
    }

    // Groups are exclusive by default, so checking one button unchecks the other. Qt's own
    // exclusivity links only buttons under the same parent, and here each comes from a separate
    // CRadioButton. The group is no widget: holder owns it, but the layout does not list it.
    auto* group = new QButtonGroup(holder);
    for (const QString& text : {QStringLiteral("Transcode videos when needed"), QStringLiteral("Never transcode")}) {
        auto* radio = new CRadioButton(text, holder);
        group->addButton(radio->radioButton());
        box->addWidget(radio);
    }
    // Gives the group a choice from the start; a click cannot clear it, only move it. first()
    // needs a non-empty list, which the two texts above ensure.
    group->buttons().first()->setChecked(true);
    auto* custom = new CustomRadioBtn(QStringLiteral("Bookmark"), holder);
    custom->setChecked(true);
    // These two are not in the button group, so checking one leaves the choice above as it is.
    box->addWidget(row({custom, new CustomRadioBtn(QStringLiteral("Folder"), holder)}));
    return holder;
}

QWidget* WidgetGallery::labelAndEditSamples()
{
    auto* holder = new QWidget;
    auto* box = new CVBox;
    box->setSpacing(6);
    holder->setLayout(box);
    auto* elided = new QLabel;
    setElidedText(elided, QStringLiteral("A device name far too long for the narrow space given to it"), Qt::ElideRight,
                  200);
    box->addWidget(elided);
    auto* clickable = new IMClickLabel;
    clickable->setText(QStringLiteral("<u>Clickable label</u>"));
    box->addWidget(clickable);
    auto* picture = new ClickableQLabel(holder);
    // If the image cannot be loaded, QPixmap is null and the label stays blank without an error.
    picture->setPixmap(QPixmap(resPath(QStringLiteral("../res/main/arrow.png"))));
    box->addWidget(picture);
    box->addWidget(new CLineEdit(QStringLiteral("Line edit"), holder));
    auto* text = new CTextEdit(QStringLiteral("Text edit\nsecond line"), holder);
    text->setFixedHeight(60);
    box->addWidget(text);
    auto* scroll = new CScrollBar(Qt::Horizontal, holder);
    scroll->setRange(0, 100);
    // By Qt's rule the bar stands for a document of range plus page step, 100 + 30 = 130 units. 30
    // of them show, starting at unit 40.
    scroll->setPageStep(30);
    scroll->setValue(40);
    box->addWidget(scroll);
    return holder;
}

QWidget* WidgetGallery::progressSamples()
{
    auto* holder = new QWidget;
    auto* box = new CVBox;
    box->setSpacing(8);
    holder->setLayout(box);
    auto* bar = new ProgressBar(false, holder);
    bar->setValue(65);
    bar->setFixedHeight(8);
    box->addWidget(bar);
    auto* panel = new CProgressWidget(holder);
    panel->setFixedHeight(60);
    panel->setBarHeight(10);
    panel->setTextVisible(false);
    panel->progressBar()->setValue(40);
    box->addWidget(panel);
    // The description is elided to the laid-out width, so it is set once shown.
    QTimer::singleShot(0, panel, [panel] {
        // This runs from the event loop. panel is also the timer's context object, so the call is
        // dropped if panel is destroyed first. "40%" is a literal that repeats the bar value set
        // above; change both together.
        panel->setTexts(QStringLiteral("Copying IMG_0001.JPG to the computer"), QStringLiteral("40%"), 3);
    });
    return holder;
}

QWidget* WidgetGallery::busySamples()
{
    auto* holder = new QWidget;
    auto* box = new CHBox;
    box->setSpacing(10);
    holder->setLayout(box);
    auto* loading = new CLoadingLabel(holder);
    loading->setFixedSize(40, 40);
    // Starts the animation, for which GalleryTest runs the event loop for 200 ms before it grabs
    // the window.
    loading->start();
    box->addWidget(loading);
    auto* busyPage = new CDrawLineWidget(holder);
    busyPage->setFixedSize(160, 90);
    busyPage->setPenBrush(QPen(Qt::lightGray), QBrush(QColor(232, 238, 245)));
    busyPage->setBorderLines(CDrawLineWidget::AllLines);
    // The overlay is a child of busyPage and is in no layout, so box does not place it beside the
    // other widgets.
    auto* overlay = new LoopingDialog(busyPage);
    overlay->show();
    box->addWidget(busyPage);
    box->addSpacer(0, 0);
    return holder;
}

QWidget* WidgetGallery::titleSample()
{
    auto* title = new CTransTitle;
    title->setFixedHeight(200);
    // The second text is HTML, so that the sample also covers a link within the title.
    title->setText(QStringLiteral("Transfer photos from the device to the computer"),
                   QStringLiteral("Choose what to copy. Need help? <a href=\"https://example.invalid/help\">Read "
                                  "the guide</a>."));
    return title;
}

QWidget* WidgetGallery::dialogSample()
{
    auto* area = new CTab;
    // The dialog becomes the only page of the stack and is shown inside the section, without a
    // window or an event loop of its own. area is both its parent and the stack that holds it.
    area->addTab(new SampleDialog(area));
    return area;
}
