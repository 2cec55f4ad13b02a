/*
 * Runs the preparation as a fixed chain of steps: check the Apple environment, find the iTunes
 * package, load the redirect variables, copy files, import the registry template and start the
 * Store application if needed. The first step that fails ends the run, and nothing done before it
 * is undone. Failures come back as return values or exceptions, and storePrepMain turns both into
 * an exit code.
 */
#include "StorePrep.h"

#include "AppleDetection.h"
#include "CopyXml.h"
#include "HostInfo.h"
#include "ProcessCheck.h"
#include "RedirectIni.h"
#include "RegTemplate.h"

#include <filesystem>
#include <stdexcept>

namespace {

// The value of a redirect variable that the run cannot do without.
std::string requiredValue(const std::string& name)
{
    std::string value = CRedirectIni::getValue(name);
    if (value.empty())
        throw std::runtime_error("the variable " + name + " is missing or empty in setupPrep_redirect.ini");
    return value;
}

int runStorePrep()
{
    switch (checkAppleEnvironment()) {
    case 1:
        return 1;
    case 2:
        break;
    default:
        reportFailure("neither the desktop Apple support nor a usable Store package of iTunes on Windows 10");
        return -1;
    }

    const auto self = executablePath();
    if (!self) {
        reportFailure("cannot determine the program's own path");
        return -1;
    }
    const std::string selfDir = std::filesystem::path(*self).parent_path().string();

    const auto itunes = CItunes::instance();
    // The package is searched for only when the environment check has left no folder.
    if (itunes->folder().empty())
        itunes->findStorePackage();
    // Must come before the steps below: requiredValue and the expansion of the template both read
    // the variables loaded here.
    CRedirectIni::load(selfDir + "/setupPrep_redirect.ini", {{"UWPItunes", itunes->folder()}});

    if (runCopyXml(requiredValue("COPYXML")) != 0)
        return -1;
    if (applyRegTemplate(requiredValue("REGTEMP"), RegTemplateImport) != 0)
        return -1;
    if (isProcessRunning(requiredValue("UWPAPPLEMDP")))
        return 0;
    return launchViaExplorer(requiredValue("UWPITUEXE")) == 0 ? 0 : -1;
}

} // namespace

int storePrepMain()
{
    try {
        return runStorePrep();
    } catch (const std::exception& e) {
        reportFailure(e.what());
    } catch (...) {
        reportFailure("unexpected error");
    }
    return -1;
}
