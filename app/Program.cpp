#include "Program.h"

#include "WindowSet.h"
#include "timer/StudyTimeWindow.h"
#include "timestable/TimesTableWindow.h"

namespace keisan {

QString homePageAddress() {
    return QStringLiteral(KEISAN_HOME_PAGE);
}

void registerWindows(WindowSet& windows, AlertSound& sound, const timer::Clock& clock) {
    (void)sound;
    windows.registerSheet(Sheet::TimesTable, [&windows] { return new timestable::TimesTableWindow(windows); });
    windows.registerStudyTime([&clock] { return new timer::StudyTimeWindow(clock); });
}

}  // namespace keisan
