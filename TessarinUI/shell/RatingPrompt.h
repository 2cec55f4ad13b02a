#pragma once

// The rating prompt of the outside library KvUserRate, loaded from the
// program folder. Without the library or its entry points nothing is shown.

#include "KvUserRate.h"

#include <QLibrary>
#include <QString>

// The library's language name for a UI language id.
QString ratingLanguageName(int languageId);

class CRatingLibrary
{
public:
    // Loads the library and calls KvInitialize when it has it.
    CRatingLibrary();
    // Calls KvUnInitialize once more when resolved; the library stays loaded.
    ~CRatingLibrary();
    CRatingLibrary(const CRatingLibrary&) = delete;
    CRatingLibrary& operator=(const CRatingLibrary&) = delete;

    bool canShow() const { return m_rateShow != nullptr; }
    // Shows the prompt when the setting "needRate" is "YES", and clears it.
    void showRatingPrompt(uintptr_t ownerWindow);

private:
    QLibrary m_library;
    KvInitialize_fn m_rateInit = nullptr;
    KvShowWindow_fn m_rateShow = nullptr;
    KvUnInitialize_fn m_rateUninit = nullptr;
};
