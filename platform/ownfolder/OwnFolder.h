#pragma once

#include "UniqueFd.h"

#include <string>
#include <vector>

namespace kvplatform {

// A folder below a trusted base folder (the temporary folder) that nobody but
// the effective user can change: every part of the path below the base is a
// real folder, not a link, owned by the effective user and not writable by
// group or others. Missing parts are made with mode 0700. The folder is held
// open, so files made through fd() land in it even if the path is changed
// meanwhile.
class OwnFolder
{
public:
    enum class Status
    {
        Ready,
        Foreign, // a part is a link, another user's, or others may write to it
        Failed, // a part could not be made or opened
    };

    // Walks (and makes) `parts` one below the other under `base`.
    static OwnFolder open(const std::string& base, const std::vector<std::string>& parts);

    // "<base>/<product>/<below...>" when the product folder is the user's own
    // or can be made; when another user holds or links that name,
    // "<base>/<product>-<uid>/<below...>" instead.
    static OwnFolder forProduct(const std::string& base, const std::string& product,
                                const std::vector<std::string>& below = {});

    // The path forProduct() would give now, without making anything.
    static std::string productPath(const std::string& base, const std::string& product,
                                   const std::vector<std::string>& below = {});

    Status status() const { return m_status; }
    bool ready() const { return m_status == Status::Ready; }
    int fd() const { return m_fd.get(); }
    // The folder's path, without a trailing slash; for a folder that is not
    // ready, the path that was tried.
    const std::string& path() const { return m_path; }
    // Why the folder is not ready, in words and as an errno value.
    const std::string& error() const { return m_error; }
    int errorCode() const { return m_errorCode; }

private:
    UniqueFd m_fd;
    Status m_status = Status::Failed;
    std::string m_path;
    std::string m_error;
    int m_errorCode = 0;
};

} // namespace kvplatform
