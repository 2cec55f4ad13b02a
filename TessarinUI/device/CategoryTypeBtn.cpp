/*
 * Paints a category button and turns mouse positions on it into a data type. paintEvent and the
 * cell painter store rectangles by type, event() looks the mouse position up in them, and
 * currentType() releases the pressed type only once it is loaded. The frame counter ties loading
 * to painting: it is negative while loading, counts up once finishLoading() has set it to 0, and
 * stops the animation at 7. Each animation frame repaints the button, so spinner and fade need no
 * timer here.
 */
#include "device/CategoryTypeBtn.h"

#include "core/controller/CategoryTraits.h"
#include "core/controller/DataCategory.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncUI.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

#include <algorithm>

// The height is a 110 pixel square for the picture plus a 40 pixel strip for the caption;
// paintEvent uses the same 110 and 40 as plain numbers, so they change together.
const QSize CCategoryTypeBtn::SmallSize(110, 150);

namespace {

// A button opens the type clicked, except the More button, whose types all
// open the first one.
int clickTypeOf(int type)
{
    const CategoryTraits* row = categoryTraits(type);
    if (!row || row->gridGroup != CT_MoreDisplay)
        return type;
    // An empty group falls back to the type itself.
    return gridTypes(CT_MoreDisplay).value(0, type);
}

QString withCount(const QString& name, int count)
{
    // A negative count means unknown and leaves the name bare; a known 0 is shown, as in "Music
    // (0)".
    return count < 0 ? name : QStringLiteral("%1 (%2)").arg(name).arg(count);
}

} // namespace

CCategoryTypeBtn::CCategoryTypeBtn(QWidget* parent) : CIdBtn(parent), m_animation(new CSyncUI(false, this))
{
    // Without this attribute Qt sends the widget no HoverMove events, and event() could not follow
    // the mouse between cells.
    setAttribute(Qt::WA_Hover);
    m_animation->setImgFrameCountAndPath(24, QStringLiteral("loading/loading"));
    connect(m_animation, &CSyncUI::sigFrameChanged, this, &CCategoryTypeBtn::onFrameChanged);
}

int CCategoryTypeBtn::currentType() const
{
    // The loaded state is looked up at the time of the call: a type pressed while still loading
    // gives -1, and the same press gives the type once setLoaded() has marked it.
    return isLoaded(m_clickType) ? m_clickType : -1;
}

bool CCategoryTypeBtn::isLoaded(int type) const
{
    auto it = m_loaded.find(type);
    return it != m_loaded.end() && it->second;
}

void CCategoryTypeBtn::setBusy(bool busy)
{
    // Idle starts out false, so presses and moves pick no type until setBusy(false) has been
    // called.
    m_idle = !busy;
}

void CCategoryTypeBtn::setTypes(const QVector<int>& types)
{
    // emplace leaves an existing entry alone, so a type already marked as loaded stays so when the
    // types are set again.
    for (int type : types)
        m_loaded.emplace(type, false);
    m_types = types;
}

void CCategoryTypeBtn::setSupported(bool supported)
{
    m_supported = supported;
}

void CCategoryTypeBtn::setLoaded(int type, bool loaded)
{
    m_loaded[type] = loaded;
    update();
}

void CCategoryTypeBtn::startLoading()
{
    // Back to -1, where onFrameChanged() repaints without counting; this also lets finishLoading()
    // start a new fade.
    m_frame = -1;
    m_animation->start();
}

void CCategoryTypeBtn::finishLoading()
{
    // Once: a list that arrives after the fade (one the button does not
    // wait for) would otherwise stop it at its first frame.
    if (m_frame < 0)
        m_frame = 0;
}

void CCategoryTypeBtn::setCount(int type, int count)
{
    m_counts.insert(type, count);
    update();
}

int CCategoryTypeBtn::shownCount(int type) const
{
    if (type == DT_Music && m_counts.contains(DT_MusicAllSong))
        type = DT_MusicAllSong;
    return m_counts.value(type, -1);
}

QString CCategoryTypeBtn::typeCaption(int type) const
{
    return withCount(fileTypeInfoByType(type).displayName, shownCount(type));
}

QString CCategoryTypeBtn::nameCaption() const
{
    // A total only once every type is counted: a part would read as the
    // whole. Albums are left out: they hold the same photos again.
    int sum = 0;
    // With counts 3 and 0 the caption ends in "(3)"; if either is still unknown, the bare name is
    // returned.
    for (int type : m_types) {
        if (type == DT_Album)
            continue;
        const int count = shownCount(type);
        if (count < 0)
            return buttonName();
        sum += count;
    }
    // Without types the sum would be a misleading 0, so -1 is passed and no number appears.
    return withCount(buttonName(), m_types.isEmpty() ? -1 : sum);
}

int CCategoryTypeBtn::veilAlpha() const
{
    // Clamped to 0..6, so -1 gives 128 and 7 gives 0. Multiplying before the integer division
    // keeps the steps even: frame 3 gives 128 - 384 / 6 = 64.
    return 128 - std::min(6, std::max(0, m_frame)) * 128 / 6;
}

void CCategoryTypeBtn::onFrameChanged(int)
{
    // Seven ticks take the counter from 0 to 7, where it stays until startLoading(), so the
    // animation is stopped once per fade.
    if (m_frame >= 0 && m_frame <= 6) {
        ++m_frame;
        if (m_frame == 7)
            m_animation->stop();
    }
    update();
}

bool CCategoryTypeBtn::event(QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool move = event->type() == QEvent::HoverMove;
    // The press is evaluated before the base class sees it, so the chosen type is already set when
    // the base class reacts. The two event types tested here are also what makes the casts below
    // valid.
    if (m_supported && m_idle && isHovered() && (press || move)) {
        const QPoint pos = press ? static_cast<QMouseEvent*>(event)->pos() : static_cast<QHoverEvent*>(event)->pos();
        int hit = -1;
        for (auto it = m_hitAreas.cbegin(); it != m_hitAreas.cend(); ++it) {
            if (it->contains(pos)) {
                hit = it.key();
                break;
            }
        }
        if (press)
            m_clickType = hit < 0 ? -1 : clickTypeOf(hit);
        else
            m_hoverType = hit;
        // A move that hits nothing also drops the type pressed before; a move onto a cell changes
        // just the hover type.
        if (hit < 0) {
            m_clickType = -1;
            m_hoverType = -1;
        }
    }
    return CIdBtn::event(event);
}

void CCategoryTypeBtn::enterEvent(QEvent* event)
{
    CIdBtn::enterEvent(event);
    if (isHovered() && isLarge())
        setDropShadow(this, 0, 4, 8, QColor(129, 144, 255, 128));
    else
        hideDropShadow(this);
}

void CCategoryTypeBtn::leaveEvent(QEvent* event)
{
    CIdBtn::leaveEvent(event);
    hideDropShadow(this);
}

bool CCategoryTypeBtn::isLarge() const
{
    const CategoryFacts* facts = categoryFacts(id());
    return facts && facts->buttonLargeIcon;
}

QString CCategoryTypeBtn::headerIconPath(bool hovered, bool pressed) const
{
    const CategoryFacts* facts = categoryFacts(id());
    // An empty path makes paintEvent go without a header pixmap, which also decides what it uses
    // as overlay.
    if (!facts || !facts->buttonIcon)
        return {};
    const QLatin1String stem(facts->buttonIcon);
    // A large button shows its header picture only at rest; a small one has a hover twin.
    if (isLarge())
        return hovered || pressed ? QString() : resPath(QStringLiteral("../res/categoryIcon/%1.png").arg(stem));
    return resPath(QStringLiteral("../res/categoryIcon/%1%2.png").arg(stem, hovered ? "_hover" : ""));
}

QPixmap CCategoryTypeBtn::typePixmap(int type, bool hovered) const
{
    const CategoryTraits* row = categoryTraits(type);
    const char* stem = row ? row->iconStem : nullptr;
    // The null pixmap gives the cell an empty hit rectangle, so a type without a picture shows its
    // caption but cannot be hit.
    if (!stem)
        return {};
    const QString suffix = hovered ? QStringLiteral("_hover") : QString();
    return QPixmap(resPath(QStringLiteral("../res/categoryIcon/%1%2.png").arg(QLatin1String(stem), suffix)));
}

QString CCategoryTypeBtn::buttonName() const
{
    const CategoryFacts* facts = categoryFacts(id());
    // The table holds the source text, translated here in the "QObject" context; translations must
    // be filed under that context to be found.
    return facts && facts->buttonName ? QCoreApplication::translate("QObject", facts->buttonName) : QString();
}

void CCategoryTypeBtn::paintFrame(QPainter& painter, const QRect& rect, bool filled) const
{
    if (!isLarge())
        return;
    painter.save();
    painter.setBrush(filled ? QColor(Qt::white) : QColor(99, 123, 157, 130));
    // The gradient spans the whole widget; this-> is needed because the parameter hides rect().
    QLinearGradient gradient(this->rect().topLeft(), this->rect().topRight());
    gradient.setColorAt(0, QColor(90, 199, 249, 255));
    gradient.setColorAt(1, QColor(124, 128, 255, 255));
    // Width 0 is a cosmetic pen, one pixel wide at any scale, and makes the corner radius below 0
    // + 4 = 4.
    QPen pen(QBrush(gradient), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    QPainterPath path;
    path.addRoundedRect(rect, pen.width() + 4, pen.width() + 4, Qt::AbsoluteSize);
    painter.drawPath(path);
    painter.restore();
}

// Call it only when isLarge() is true: the facts are dereferenced without a check. The copied rect
// serves as a cursor moving down: with a picture 60 high, the picture starts at 98 and the name at
// 98 + 60 + 16 = 174.
void CCategoryTypeBtn::paintHeader(QPainter& painter, QRect rect) const
{
    painter.save();
    rect.setTop(rect.top() + 98);
    const QPixmap image(
        resPath(QStringLiteral("../res/categoryIcon/%1.png").arg(QLatin1String(categoryFacts(id())->buttonLargeIcon))));
    painter.drawPixmap(rect.left() + (rect.width() - image.width()) / 2, rect.top(), image);
    rect.setTop(rect.top() + image.height() + 16);
    QFont font = painter.font();
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, nameCaption());
    painter.restore();
}

void CCategoryTypeBtn::paintTypeCells(QPainter& painter, int columns, const QPixmap& overlay)
{
    paintFrame(painter, rect(), true);
    const QRect area = rect().adjusted(24, 24, -24, -24);
    const int n = m_types.size();
    // Rounds up for two columns: 3 types give (3 + 1) / 2 = 2 rows, 4 give 5 / 2 = 2. The minimum
    // of 1 avoids a division by zero without types.
    const int rows = std::max(1, (n + (columns > 1 ? 1 : 0)) / columns);
    const int cellWidth = area.width() / columns;
    const int cellHeight = area.height() / rows;
    for (int i = 0; i < n; ++i) {
        const int t = m_types[i];
        QRect cell(area.left() + (i % columns) * cellWidth, area.top() + (i / columns) * cellHeight, cellWidth,
                   cellHeight);
        // The third of three types is alone in its row and takes the full width, which centres it.
        if (n == 3 && i == 2)
            cell.setWidth(area.width());
        const QString caption = typeCaption(t);
        const QPixmap image = typePixmap(t, m_hoverType == t);
        QRect imageRect(0, 0, image.width(), image.height());
        imageRect.moveCenter(QPoint(cell.center().x(), cell.center().y() - 10));
        // The picture, not the whole cell, is the hit area. It is stored while the type still
        // loads, too; currentType() holds such a press back.
        m_hitAreas.insert(t, imageRect);
        painter.drawPixmap(imageRect, image);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, veilAlpha()));
        painter.drawRoundedRect(imageRect, 4, 4);
        painter.restore();
        if (m_supported && !isLoaded(t)) {
            const QPixmap spinner = overlay.isNull() ? m_animation->curPixmap() : overlay;
            painter.drawPixmap(cell.center().x() - spinner.width() / 2, cell.center().y() - spinner.height(), spinner);
        }
        // The picture is centred 10 pixels above the cell's centre, so starting here leaves a gap
        // of 10 below it.
        QRect textRect(cell.left(), cell.center().y() + image.height() / 2, cell.width(), 30);
        textRect.setHeight(painter.boundingRect(textRect, Qt::TextWordWrap, caption).height() + 5);
        painter.drawText(textRect, Qt::AlignHCenter, caption);
    }
}

void CCategoryTypeBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool pressed = option.state & QStyle::State_Sunken;
    const bool hovered = isHovered();
    const bool mouseOver = option.state & QStyle::State_MouseOver;
    const int columns = (hovered && m_types.size() > 1) ? 2 : 1;
    const int w = width();
    const int h = height();

    const QString headerPath = headerIconPath(mouseOver || hovered, pressed);
    const QPixmap header = headerPath.isEmpty() ? QPixmap() : QPixmap(headerPath);
    QPixmap overlay;
    if (m_supported) {
        // Frame 0 takes the spinner's picture; while loading and in the rest of the fade the
        // header is used, if there is one. From frame 7 on the overlay stays null and the plain
        // button is shown.
        if (m_frame == 0)
            overlay = m_animation->curPixmap();
        else if (!header.isNull() && m_frame <= 6)
            overlay = header;
    }
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(125, 125, 159, 255));

    if (!header.isNull())
        painter.drawPixmap(0, 0, header);

    if (hovered) {
        // Tested before the number of types, so this button never splits into cells. Once idle its
        // whole area counts as one type, and clickTypeOf() settles which type a press opens.
        if (id() == CT_MoreDisplay) {
            if (m_supported && !m_idle) {
                const QPixmap frame = m_animation->curPixmap();
                painter.drawPixmap(w / 2 - frame.width() / 2, (h - 40) / 2 - frame.height() / 2, frame);
            } else {
                m_hitAreas.insert(DT_Book, rect());
            }
        } else if (m_types.size() == 1) {
            const int t = m_types.first();
            if (m_supported && !overlay.isNull()) {
                painter.drawPixmap(w / 2 - overlay.width() / 2, (h - 40) / 2 - overlay.height() / 2, overlay);
                painter.save();
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(255, 255, 255, veilAlpha()));
                painter.drawRoundedRect(rect().adjusted(0, 0, 0, -40), 22, 22);
                painter.restore();
                if (m_frame == -1) {
                    const QPixmap frame = m_animation->curPixmap();
                    painter.drawPixmap(overlay.width() / 2 - frame.width() / 2,
                                       overlay.height() / 2 - frame.height() / 2, frame);
                } else {
                    // Loaded: it opens while its veil fades out, as a tile of several types does.
                    m_hitAreas.insert(t, rect());
                }
            } else {
                // Without an overlay the whole button is the hit area, even if the type is still
                // loading.
                m_hitAreas.insert(t, rect());
            }
        } else if (m_types.size() > 1) {
            paintTypeCells(painter, columns, overlay);
        }
        // Painted last, so that on a large button the translucent fill dims the cells beneath it.
        if (!m_supported)
            paintFrame(painter, rect(), false);
    }
    if (isLarge() && m_types.size() > 1 && !hovered)
        paintHeader(painter, rect());
    // The caption goes into the strip below the 110 pixel picture, and a small button shows it
    // only while hovered or pressed.
    if (!isLarge() && (hovered || pressed)) {
        painter.setPen(QColor(92, 99, 110, 255));
        painter.drawText(rect().adjusted(0, 110, 0, 0), Qt::AlignHCenter | Qt::AlignBottom, nameCaption());
    }
}
