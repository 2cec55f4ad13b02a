/*
 * Loads an outside rating library, resolves its three entry points and passes them the program's
 * folder, user id, name and language. Each pointer is tested before its call, so a missing library
 * or entry point only leaves the prompt out.
 */
#include "shell/RatingPrompt.h"

#include "core/settings/ConfigFile.h"
#include "core/settings/ProgramPaths.h"
#include "core/usage/StatProbeApi.h"
#include "shell/AppInfo.h"

QString ratingLanguageName(int languageId)
{
    // Indexed by the language id, so the order must follow the ids: 3 gives "French". Ids outside
    // 1 to 8 give "English".
    static const char* const kNames[] = {"English", "Japanese", "Deutsch",     "French", "PortuguesaBr",
                                         "Spanish", "Italian",  "ChineseTrad", "Dutch"};
    if (languageId < 1 || languageId > 8)
        return QStringLiteral("English");
    return QString::fromLatin1(kNames[languageId]);
}

CRatingLibrary::CRatingLibrary()
{
    m_library.setFileName(programDir() + QStringLiteral("/KvUserRate"));
    if (!m_library.load())
        return;
    m_rateInit = reinterpret_cast<KvInitialize_fn>(m_library.resolve("KvInitialize"));
    m_rateShow = reinterpret_cast<KvShowWindow_fn>(m_library.resolve("KvShowWindow"));
    m_rateUninit = reinterpret_cast<KvUnInitialize_fn>(m_library.resolve("KvUnInitialize"));
    if (m_rateInit) {
        // Named strings keep the buffers behind c_str() alive for the whole call.
        const std::wstring folder = (programDir() + QStringLiteral("/UserRate/")).toStdWString();
        const std::wstring userId = CStatProbeApi::instance()->userId();
        m_rateInit(folder.c_str(), userId.c_str(), L"TessarinUI");
    }
}

CRatingLibrary::~CRatingLibrary()
{
    if (m_rateUninit)
        m_rateUninit();
}

void CRatingLibrary::showRatingPrompt(uintptr_t ownerWindow)
{
    if (!m_rateShow || CConfigFile::value(QStringLiteral("needRate")) != QLatin1String("YES"))
        return;
    // Cleared before the prompt opens, so one "YES" leads to one prompt at most.
    setNeedRate(false);
    const std::wstring name = CAppInfo::instance().aboutName().toStdWString();
    const std::wstring language = ratingLanguageName(CAppInfo::instance().languageId()).toStdWString();
    m_rateShow(ownerWindow, name.c_str(), language.c_str(), 1);
    if (m_rateUninit)
        m_rateUninit();
}
