// The translation files next to the executable: a catalogue of the program
// for each language, Qt's own where the system has it, every catalogue
// complete, and every text the program translates in every catalogue.

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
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

// Every entry of every catalogue is translated, also those of pages still
// to come: finished, not empty, the English catalogue giving the source
// itself, the place markers kept, and the built catalogue answering it.
class EveryCatalogue : public ::testing::TestWithParam<const char*>
{
};

TEST_P(EveryCatalogue, TranslatesEveryTextAndKeepsItsPlaceMarkers)
{
    const QString code = QString::fromLatin1(GetParam());
    const QList<Message> messages = readTs(code);
    ASSERT_FALSE(messages.isEmpty());
    QTranslator translator;
    ASSERT_TRUE(translator.load(languageDir.filePath(QStringLiteral("kv_%1.qm").arg(code))));
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    QSet<QString> sources;
    for (const Message& m : messages) {
        SCOPED_TRACE(m.source.toStdString());
        EXPECT_TRUE(m.finished) << "unfinished";
        EXPECT_FALSE(m.translation.isEmpty());
        EXPECT_FALSE(sources.contains(m.source)) << "listed twice";
        sources.insert(m.source);
        if (code == QLatin1String("en")) {
            EXPECT_EQ(m.translation, m.source);
        }
        EXPECT_EQ(translator.translate("QObject", m.source.toUtf8().constData()), m.translation);
        QStringList inSource, inTranslation;
        for (auto it = marker.globalMatch(m.source); it.hasNext();)
            inSource << it.next().captured();
        for (auto it = marker.globalMatch(m.translation); it.hasNext();)
            inTranslation << it.next().captured();
        inSource.sort();
        inTranslation.sort();
        EXPECT_EQ(inTranslation, inSource) << m.translation.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryCatalogue,
                         ::testing::Values("en", "ja", "de", "fr", "pt", "es", "it", "zh_TW", "nl"),
                         [](const auto& info) { return std::string(info.param); });

// The Japanese catalogue leaves no word in English, only the abbreviations
// that stay as they are in Japanese too.
TEST(TranslationFiles, JapaneseLeavesNoWordInEnglish)
{
    const QSet<QString> kept{QStringLiteral("OK"), QStringLiteral("PC"), QStringLiteral("UDID"), QStringLiteral("URL")};
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (const Message& m : readTs(QStringLiteral("ja"))) {
        if (m.translation == m.source && m.source.contains(word)) {
            EXPECT_TRUE(kept.contains(m.source)) << "\"" << m.source.toStdString() << "\"";
        }
    }
}

// Every text the program passes to translation, found by lupdate in the
// sources of the program and its record library (tr, QT_TRANSLATE_NOOP), is looked up in the context "QObject"
// and listed in every catalogue. Texts handed over through variables must
// be marked with QT_TRANSLATE_NOOP("QObject", ...) to be found.
TEST(TranslationFiles, EveryTextTheProgramTranslatesIsInEveryCatalogue)
{
    const QString found = QDir::tempPath() + QStringLiteral("/found.ts");
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(TESSARIN_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-extensions"), QStringLiteral("cpp,h"),
                   QStringLiteral(TESSARIN_SOURCE_DIR "/TessarinUI"), QStringLiteral(TESSARIN_SOURCE_DIR "/KvRecords"),
                   QStringLiteral("-ts"), found});
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
    QFile file(found);
    QDomDocument document;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && document.setContent(&file));
    QList<QPair<QString, QString>> used; // context, source
    const QDomNodeList contexts = document.elementsByTagName(QStringLiteral("context"));
    for (int c = 0; c < contexts.size(); ++c) {
        const QDomElement context = contexts.at(c).toElement();
        const QString name = context.firstChildElement(QStringLiteral("name")).text();
        for (QDomElement m = context.firstChildElement(QStringLiteral("message")); !m.isNull();
             m = m.nextSiblingElement(QStringLiteral("message")))
            used.append({name, m.firstChildElement(QStringLiteral("source")).text()});
    }
    ASSERT_GT(used.size(), 50) << "lupdate found too few texts";
    for (const QString& code : languageCodes) {
        QSet<QString> listed;
        for (const Message& m : readTs(code))
            listed.insert(m.source);
        for (const auto& [context, source] : used) {
            EXPECT_EQ(context, QLatin1String("QObject"))
                << source.toStdString() << ": translate with QObject::tr or QT_TRANSLATE_NOOP(\"QObject\", ...)";
            EXPECT_TRUE(listed.contains(source))
                << "kv_" << code.toStdString() << ".ts lacks: " << source.toStdString();
        }
    }
}
