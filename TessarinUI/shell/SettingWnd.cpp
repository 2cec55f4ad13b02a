/*
 * Builds the settings popup and carries its choices to the stored configuration, the device
 * library and the main window. Browsing the language list changes only this window's own texts:
 * each change of the combo box borrows the application's language for one retranslation and then
 * puts it back. OK stores a changed transcode type directly, but sends a changed language as a
 * command through a registered function pointer, which must be set before that. Cancel only
 * closes, since browsing leaves nothing to undo.
 */
#include "shell/SettingWnd.h"

#include "core/device/DeviceGateway.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/settings/TranscodeSetting.h"
#include "core/usage/StatProbeApi.h"
#include "shell/AppInfo.h"
#include "shell/TitleMenu.h"
#include "widgets/Box.h"
#include "widgets/PushButton.h"
#include "widgets/RadioButton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace {

// Shared by all settings windows and null until registered; onOk tests it before the call.
MainWindowCommand mainWindowCommand = nullptr;

} // namespace

void setMainWindowCommand(MainWindowCommand run)
{
    mainWindowCommand = run;
}

int transcodeType(bool apply)
{
    const int type = storedTranscodeType();
    if (apply)
        gateway::setTranscodeMode(static_cast<TranscodeMode>(type));
    return type;
}

void setTranscodeType(int type)
{
    writeUsageAction(L"title", L"transcode", static_cast<uint64_t>(type), 1);
    // Stored before it is applied, because transcodeType(true) reads the type back from the
    // settings. The other way round, the device library would get the previous type.
    CConfigFile::setValue(QStringLiteral("type"), QString::number(type), QStringLiteral("TRANSCODING"));
    transcodeType(true);
}

CLangComBoxItemDelegate::CLangComBoxItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

// Draws the entry without calling the base class, so nothing of the standard item painting, such
// as a selection background, appears unless it is drawn here.
void CLangComBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (!painter)
        return;
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QRect rect = item.rect;
    if ((item.state & QStyle::State_MouseOver) && (item.state & QStyle::State_Enabled)) {
        // The save and restore keep the hover brush and the empty pen away from the text below,
        // which would not show with Qt::NoPen still set.
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(229, 243, 255));
        painter->drawRect(rect);
        painter->restore();
    }
    if (!index.model())
        return;
    QString text = index.model()->data(index, Qt::EditRole).toString();
    // The text may be as wide as the row less one row height. For a row of 180 by 36 that is 144;
    // a wider text is shortened to 180 - 36 - 30 = 114, with the ellipsis at its end.
    const QFontMetrics metrics{QFont()};
    if (metrics.horizontalAdvance(text) > rect.width() - rect.height())
        text = metrics.elidedText(text, Qt::ElideRight, rect.width() - rect.height() - 30);
    painter->drawText(QRect(rect.left() + 5, rect.top(), rect.width() - rect.height(), rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
}

CSettingWnd::CSettingWnd(QWidget* parent) : PopupWindow(parent, {}, PopupWindowTitle::CloseButton)
{
    setFixedSize(555, 420);
    // Without a content layout nothing is built and the widget pointers stay null, which
    // selectedLanguageId and retranslate allow for.
    if (contentLayout)
        build();
}

void CSettingWnd::build()
{
    languageComboBox = new QComboBox();
    languageComboBox->setFixedSize(180, 36);
    languageComboBox->setObjectName(QStringLiteral("languageComBox"));
    const QString ruleGap = QString(13, QLatin1Char('\t')) + QLatin1Char(' ');
    languageComboBox->setStyleSheet(resolveStyleSheet(QStringList{
        QStringLiteral("QComboBox#languageComBox {border: 1px solid rgb(213,222,237);border-radius: 2px;}"),
        QStringLiteral("QComboBox#languageComBox::drop-down {width: 20px;border: none;background: transparent;"
                       "image:url(../res/widgets/dropdown.png); }"),
        QStringLiteral("QComboBox#languageComBox::hover {border: 1px solid rgb(0,140,255); }"),
        QStringLiteral("QComboBox#languageComBox::drop-down:hover {image:url(../res/widgets/dropdown_hover.png); }"),
        QStringLiteral("QComboBox#languageComBox::drop-down:press {image:url(../res/widgets/dropdown_press.png); }"),
        QStringLiteral("QComboBox#languageComBox QAbstractItemView {border: 1px solid rgb(76,175,236);"
                       "selection-color:rgb(255, 0, 0);}")}
                                                          .join(ruleGap)));
    // The combo box is made the delegate's parent because setItemDelegate does not take ownership.
    languageDelegate = new CLangComBoxItemDelegate(languageComboBox);
    languageComboBox->setItemDelegate(languageDelegate);

    languageLabel = new QLabel(QObject::tr("Language"));
    transcodeLabel = new QLabel(QObject::tr("Transcode"));
    for (QLabel* label : {languageLabel, transcodeLabel}) {
        label->setObjectName(QStringLiteral("settingLabel"));
        label->setStyleSheet(QStringLiteral("QLabel#settingLabel{color: #4b434d;font-size: 16px;}"));
    }
    auto* languageBox = new CVBox();
    languageBox->addWidget(languageComboBox);
    // Connected before the list is filled, so filling it already sets off previews. They do no
    // harm to the half-built window, because retranslate returns while the radio buttons are still
    // null.
    connect(languageComboBox, &QComboBox::currentTextChanged, this, [this](const QString&) { previewLanguage(); });

    auto* separator = new QFrame();
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setLineWidth(1);
    separator->setStyleSheet(QStringLiteral(
        "QFrame{border-width: 1px; border-top-style: none; border-right-style: none; border-bottom-style: solid; "
        "border-left-style: none; border-color: #d8d8d8; }"));

    fillLanguages();
    auto* languageSection = new QVBoxLayout();
    languageSection->addWidget(languageLabel);
    languageSection->addLayout(languageBox);

    bestQualityRadio = new CRadioButton(QObject::tr(kTranscodeBestQualityOption), nullptr);
    smallestSizeRadio = new CRadioButton(QObject::tr(kTranscodeSmallestSizeOption), nullptr);
    noImportRadio = new CRadioButton(QObject::tr(kTranscodeLeaveOutOption), nullptr);
    buttonGroup = new QButtonGroup(this);
    buttonGroup->setExclusive(true);
    // The button ids are the stored transcode types themselves: onOk saves checkedId() unchanged
    // and selectStoredTranscodeType looks a button up by the stored type. They differ from the
    // order on screen, where type 0 comes last.
    buttonGroup->addButton(bestQualityRadio->radioButton(), 1);
    buttonGroup->addButton(smallestSizeRadio->radioButton(), 2);
    buttonGroup->addButton(noImportRadio->radioButton(), 0);
    selectStoredTranscodeType();

    auto* videoSection = new CVBox();
    videoSection->addWidget(transcodeLabel);
    auto* radios = new QVBoxLayout();
    radios->setSpacing(10);
    radios->addWidget(bestQualityRadio);
    radios->addWidget(smallestSizeRadio);
    radios->addWidget(noImportRadio);
    videoSection->addLayout(radios);

    okButton = new CPushButton(QObject::tr("OK"), nullptr);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setFixedSize(88, 28);
    okButton->setStylePreset(false);
    cancelButton = new CPushButton(QObject::tr("Cancel"), nullptr);
    cancelButton->setObjectName(QStringLiteral("CANCELButton"));
    cancelButton->setFixedSize(88, 28);
    connect(okButton, &QPushButton::clicked, this, [this] { onOk(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { onCancel(); });
    auto* buttonRow = new QHBoxLayout();
    // The leading stretch takes up the spare width and pushes both buttons to the right.
    buttonRow->addStretch(0);
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    buttonRow->setSpacing(5);

    contentLayout->setContentsMargins(30, 10, 30, 0);
    languageBox->setContentsMargins(20, 20, 0, 20);
    radios->setContentsMargins(20, 20, 0, 10);
    videoSection->setContentsMargins(0, 20, 0, 10);
    buttonRow->setContentsMargins(0, 60, 0, 0);

    contentLayout->addStretch(1);
    contentLayout->addLayout(languageSection);
    contentLayout->addWidget(separator);
    contentLayout->addLayout(videoSection);
    contentLayout->addLayout(buttonRow);
    contentLayout->addStretch(2);
}

QString CSettingWnd::languageName(int id)
{
    const QStringList names = nativeLanguageNames();
    // An id outside the list falls back to entry 0, and an empty list gives an empty string
    // instead of a failure.
    return names.value(id >= 0 && id < names.size() ? id : 0);
}

void CSettingWnd::fillLanguages()
{
    if (!languageComboBox)
        return;
    // Each entry carries its id as item data, so a choice is read back by id and not by its text
    // or position.
    for (int id = 0; id <= 8; ++id)
        languageComboBox->addItem(languageName(id), id);
    // Selects by text, so it must use the same languageName lookup as the entries; a text that
    // matches none leaves the selection as it is.
    languageComboBox->setCurrentText(languageName(CAppInfo::instance().languageId()));
}

int CSettingWnd::selectedLanguageId() const
{
    if (!languageComboBox)
        return -1;
    const QVariant data = languageComboBox->currentData(Qt::UserRole);
    // With no current entry the data is invalid and the result is -1, which onOk takes as no
    // language chosen.
    return data.isValid() && data.userType() == QMetaType::Int ? data.toInt() : -1;
}

void CSettingWnd::selectStoredTranscodeType()
{
    // button() returns null for a type without a radio button, and then none is checked.
    if (QAbstractButton* button = buttonGroup->button(transcodeType(false)))
        button->setChecked(true);
}

// Switches the application's language just long enough for tr() to deliver the new texts. With 0
// saved and 2 selected, the labels are fetched in language 2 and the application is back at 0 on
// return. The saved id must be read before the first switch, or there would be nothing to return
// to.
void CSettingWnd::previewLanguage()
{
    CAppInfo& info = CAppInfo::instance();
    const int saved = info.languageId();
    info.setLanguage(selectedLanguageId(), false, CAppInfo::Restyle::Keep);
    retranslate();
    info.setLanguage(saved, false, CAppInfo::Restyle::Keep);
}

void CSettingWnd::retranslate()
{
    if (!languageLabel || !transcodeLabel || !bestQualityRadio || !smallestSizeRadio || !noImportRadio || !okButton
        || !cancelButton)
        return;
    languageLabel->setText(QObject::tr("Language"));
    transcodeLabel->setText(QObject::tr("Transcode"));
    bestQualityRadio->setText(QObject::tr(kTranscodeBestQualityOption));
    smallestSizeRadio->setText(QObject::tr(kTranscodeSmallestSizeOption));
    noImportRadio->setText(QObject::tr(kTranscodeLeaveOutOption));
    okButton->setText(QObject::tr("OK"));
    cancelButton->setText(QObject::tr("Cancel"));
}

void CSettingWnd::onOk()
{
    // No option checked (a stored type that is no option): nothing to store.
    const int checked = buttonGroup->checkedId();
    // An unchanged type is skipped, so pressing OK without a new choice records no usage action
    // and does not call the device library.
    if (checked >= 0 && checked != transcodeType(false))
        setTranscodeType(checked);
    const int current = CAppInfo::instance().languageId();
    const int selected = selectedLanguageId();
    // The language id goes in the low bits beside the 0x10000 mark: id 3 is sent as 0x10003, and
    // id 0 as plain 0x10000. The ids in the list run from 0 to 8, so they never touch the mark.
    if (selected >= 0 && selected != current && parentWidget() && mainWindowCommand)
        mainWindowCommand(parentWidget(), 0x10000 | selected);
    close();
}

void CSettingWnd::onCancel()
{
    close();
}
