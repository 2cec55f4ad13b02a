/*
 * Makes, recognises and sweeps the files conversions write into, all three through the one Form,
 * so that the sweep looks for the very names make gives.
 */
#include "ConversionFile.h"

#include <cerrno>

namespace {

// ".convert-XXXXXX-<name>"
constexpr kvplatform::HeldNameForm Form{kvplatform::HeldNameForm::Kind::File, ".convert-", true};

} // namespace

ConversionFile ConversionFile::make(int folderFd, const std::string& folderPath, const std::string& wantedName)
{
    ConversionFile file;
    if (!file.m_file.create(folderFd, Form, wantedName)) {
        // Saved at once, since a later call may change errno.
        file.m_error = errno;
        return file;
    }
    file.m_path = folderPath + "/" + file.m_file.name();
    return file;
}

bool isConversionFileName(std::string_view name)
{
    return Form.matches(name);
}

std::vector<std::string> removeConversionLeftovers(int folderFd)
{
    return kvplatform::removeLeftovers(folderFd, Form);
}
