#include "ui/app.h"

#include <QLocale>

#include "calc/decimal_separator.h"
#include "calc/fpu_environment.h"
#include "drawing/program_icon.h"
#include "ui/application_title.h"
#include "ui/hint_timing_style.h"

namespace srcbeam::ui {

void readDecimalSeparatorFromSystemLocale()
{
    SetDecimalSeparator(DecimalSeparatorFromLocale(QLocale::system().decimalPoint().toStdString()));
}

SrcbeamApplication::SrcbeamApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    ResetFloatingPointEnvironment();
    setApplicationTitle(applicationTitleFromPath(QApplication::applicationFilePath()));
    setWindowIcon(QIcon(QPixmap::fromImage(drawing::programIcon())));
    // The application takes ownership of its style.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    setStyle(new HintTimingStyle);
    readDecimalSeparatorFromSystemLocale();
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
}

bool SrcbeamApplication::event(QEvent* event)
{
    // Conversions after a change of the system's settings use the new
    // separator; texts already shown stay as they are.
    if (event->type() == QEvent::LocaleChange) {
        readDecimalSeparatorFromSystemLocale();
    }
    return QApplication::event(event);
}

}  // namespace srcbeam::ui
