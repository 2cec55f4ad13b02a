#pragma once

// The argument and environment vectors exec takes, made before a fork.

#include <string>
#include <vector>

namespace kvplatform {

// Pointers to the texts, ended by a null pointer; valid while texts lives unchanged.
inline std::vector<char*> execVector(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace kvplatform
