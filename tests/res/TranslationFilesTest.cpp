// The translation files next to the executable: a catalogue of the program
// for each language, Qt's own where the system has it, German complete.

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

const QDir languageDir(QStringLiteral(TESSARIN_BIN_DIR "/language"));
const QStringList languageCodes = {"en", "ja", "de", "fr", "pt", "es", "it", "zh_TW", "nl"};

struct Message
{
    QString source;
    QString translation;
    bool finished = false;
};

// Messages of the context "QObject" in a .ts source.
QList<Message> readTs(const QString& code)
{
    QFile file(QStringLiteral(TESSARIN_SOURCE_DIR "/language/kv_%1.ts").arg(code));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return {};
    QList<Message> messages;
    const QDomNodeList contexts = document.elementsByTagName(QStringLiteral("context"));
    for (int c = 0; c < contexts.size(); ++c) {
        const QDomElement context = contexts.at(c).toElement();
        if (context.firstChildElement(QStringLiteral("name")).text() != QLatin1String("QObject"))
            continue;
        for (QDomElement m = context.firstChildElement(QStringLiteral("message")); !m.isNull();
             m = m.nextSiblingElement(QStringLiteral("message"))) {
            const QDomElement translation = m.firstChildElement(QStringLiteral("translation"));
            messages.append({m.firstChildElement(QStringLiteral("source")).text(), translation.text(),
                             !translation.hasAttribute(QStringLiteral("type"))});
        }
    }
    return messages;
}

} // namespace

TEST(TranslationFiles, EveryLanguageHasALoadableProgramCatalogue)
{
    for (const QString& code : languageCodes) {
        QTranslator translator;
        EXPECT_TRUE(translator.load(languageDir.filePath(QStringLiteral("kv_%1.qm").arg(code)))) << code.toStdString();
    }
}

TEST(TranslationFiles, QtCataloguesLoadWithTheCataloguesTheyName)
{
    int present = 0;
    for (const QString& code : languageCodes) {
        const QString path = languageDir.filePath(QStringLiteral("qt_%1.qm").arg(code));
        if (!QFile::exists(path))
            continue;
        ++present;
        QTranslator translator;
        EXPECT_TRUE(translator.load(path)) << code.toStdString();
        if (code != QLatin1String("en")) { // English needs no translations
            EXPECT_FALSE(translator.isEmpty()) << code.toStdString();
        }
    }
    EXPECT_GE(present, 1) << "German at least comes with the system";
}

TEST(TranslationFiles, AllSourcesListTheSameTexts)
{
    const QList<Message> english = readTs(QStringLiteral("en"));
    ASSERT_GT(english.size(), 150);
    QStringList sources;
    for (const Message& m : english)
        sources << m.source;
    for (const QString& code : languageCodes) {
        QStringList other;
        for (const Message& m : readTs(code))
            other << m.source;
        EXPECT_EQ(other, sources) << code.toStdString();
    }
}

TEST(TranslationFiles, GermanTranslatesEveryTextAndKeepsItsPlaceMarkers)
{
    const QList<Message> german = readTs(QStringLiteral("de"));
    ASSERT_FALSE(german.isEmpty());
    QTranslator translator;
    ASSERT_TRUE(translator.load(languageDir.filePath(QStringLiteral("kv_de.qm"))));
    for (const Message& m : german) {
        SCOPED_TRACE(m.source.toStdString());
        EXPECT_TRUE(m.finished);
        EXPECT_FALSE(m.translation.isEmpty());
        EXPECT_EQ(translator.translate("QObject", m.source.toUtf8().constData()), m.translation);
        for (const char* marker : {"%1", "%2", "%3"})
            EXPECT_EQ(m.source.contains(QLatin1String(marker)), m.translation.contains(QLatin1String(marker))) << marker;
    }
}
