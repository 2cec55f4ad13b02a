#include "PlaceholderRes.h"

#include "CoreLink.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

const QColor PlaceholderRes::normal(20, 120, 20);
const QColor PlaceholderRes::disabled(128, 128, 128);
const QColor PlaceholderRes::hover(20, 20, 200);
const QColor PlaceholderRes::press(200, 20, 20);

PlaceholderRes::PlaceholderRes()
    : m_root(QString::fromStdString(testsupport::makeTempDir("app").string()))
{
    QDir(m_root).mkpath(QStringLiteral("bin"));
    QDir(m_root).mkpath(QStringLiteral("res"));
    corelink::setProgramDir(m_root + QStringLiteral("/bin"));
}

PlaceholderRes::~PlaceholderRes()
{
    corelink::setProgramDir(QString());
}

QString PlaceholderRes::resFile(const QString& relative) const
{
    return m_root + QStringLiteral("/res/") + relative;
}

void PlaceholderRes::addImage(const QString& relative, const QColor& colour, int w, int h)
{
    const QString file = resFile(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(file);
}

void PlaceholderRes::addStateImages(const QString& stem, int w, int h)
{
    addImage(stem + QStringLiteral(".png"), normal, w, h);
    addImage(stem + QStringLiteral("_disable.png"), disabled, w, h);
    addImage(stem + QStringLiteral("_hover.png"), hover, w, h);
    addImage(stem + QStringLiteral("_press.png"), press, w, h);
}
