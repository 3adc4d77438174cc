#include "ui/app.h"

#include <QLibraryInfo>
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
    // The program speaks Chinese whatever the locale, and so do Qt's own
    // dialogs, standard buttons and context menus. Without the catalogue
    // they stay English, which is no reason to refuse to start.
    // What Qt words by the default locale follows, such as the file types
    // in the file dialog; the decimal separator the calculations use stays
    // the system locale's, as do the file dialog's sizes and dates.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (qtTranslation_.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&qtTranslation_);
    } else {
        qWarning("srcbeam: Qt's Chinese translations (qtbase_zh_CN.qm) are missing; Qt's own texts stay English");
    }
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
