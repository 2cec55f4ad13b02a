#pragma once

// Paths of the test's folders as the wide texts the record helpers take.

#include "WideText.h"

#include <filesystem>
#include <string>

namespace recordtests {

inline std::wstring wide(const std::filesystem::path& path)
{
    return widetext::fromUtf8(path.string());
}

} // namespace recordtests
