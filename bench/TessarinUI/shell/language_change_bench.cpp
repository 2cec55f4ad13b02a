// A language change with six devices, as the Settings window makes it,
// through main's start-up (offscreen, or the display given):
//   language_change_bench [runs]   (default 5)
// Every device's grid is opened first, as a person opens each. Each run
// changes English to Japanese and back (another font each way) and measures
// from the command until the window handles events again: the call itself
// (texts changed, new style applied) and until the events it left (layouts,
// paints) are handled. One warm-up round is not counted. Reported: each
// run's figures, min / median / max over the runs and the machine load.

#include "ShownProgram.h"

#include "core/controller/UIController.h"
#include "core/settings/UiLanguage.h"
#include "device/DevCategory.h"
#include "shell/MainWin.h"

#include "support/BenchFigures.h"
#include "support/EventSpin.h"
#include "support/ProgramEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using benchevents::spin;

constexpr int DeviceCount = 6;
constexpr int English = 0;
constexpr int Japanese = 1;

struct Switch
{
    double callMs = 0;
    double responsiveMs = 0;
};

// The change to the language of id, timed from the command.
Switch change(looktest::ShownProgram& program, int id)
{
    QElapsedTimer clock;
    clock.start();
    program.window().runCommand(0x10000 | id); // as the Settings window's OK does
    Switch figures;
    figures.callMs = clock.nsecsElapsed() / 1e6;
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    spin([&] { return handled; }, "the window did not handle events again");
    figures.responsiveMs = clock.nsecsElapsed() / 1e6;
    return figures;
}

void report(const char* what, std::vector<double> values)
{
    std::printf("  %-28s %9.1f / %9.1f / %9.1f\n", what, *std::min_element(values.begin(), values.end()),
                benchfigures::median(values), *std::max_element(values.begin(), values.end()));
}

} // namespace

int main(int argc, char** argv)
{
    benchenv::ProgramEnv env;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv); // the look support reports through EXPECT
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    looktest::ShownProgram program(English);
    for (int i = 1; i <= DeviceCount; ++i)
        program.addDemoDevice("Demo " + std::to_string(i), {"--index", std::to_string(i), "--name",
                                                            "Demo Phone " + std::to_string(i), "--photos", "12"});
    program.open();
    if (!program.waitForDevice(120000))
        return std::fprintf(stderr, "no device became ready\n"), 1;
    spin([] { return CUIController::instance()->getDevList(-1).size() == static_cast<std::size_t>(DeviceCount); },
         "not every device became ready");
    for (int dev = 1; dev <= DeviceCount; ++dev)
        if (!program.showGridOf(dev))
            return std::fprintf(stderr, "no grid of device %d\n", dev), 1;
    int widgets = 0;
    for (QWidget* widget : QApplication::allWidgets())
        widgets += widget->window() == &program.window();
    std::printf("%d devices, %d widgets in the window, platform %s; load at start %s\n", DeviceCount, widgets,
                qPrintable(QGuiApplication::platformName()), benchfigures::loadAverage().c_str());

    std::vector<double> toJapanese, toJapaneseCall, toEnglish, toEnglishCall;
    for (int r = 0; r <= runs; ++r) {
        const Switch ja = change(program, Japanese);
        const Switch en = change(program, English);
        std::printf("%-8s  en->ja call %.1f responsive %.1f   ja->en call %.1f responsive %.1f\n",
                    r == 0 ? "warm-up" : ("run " + std::to_string(r)).c_str(), ja.callMs, ja.responsiveMs, en.callMs,
                    en.responsiveMs);
        std::fflush(stdout);
        if (r == 0)
            continue;
        toJapanese.push_back(ja.responsiveMs);
        toJapaneseCall.push_back(ja.callMs);
        toEnglish.push_back(en.responsiveMs);
        toEnglishCall.push_back(en.callMs);
    }
    std::printf("min / median / max over %d runs (ms from the command):\n", runs);
    report("en->ja: call returned", toJapaneseCall);
    report("en->ja: responsive", toJapanese);
    report("ja->en: call returned", toEnglishCall);
    report("ja->en: responsive", toEnglish);
    std::printf("load at end %s\n", benchfigures::loadAverage().c_str());
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; no teardown to wait for
}
