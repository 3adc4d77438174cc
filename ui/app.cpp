#include "ui/app.h"

#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>

#include "calc/decimal_separator.h"
#include "calc/errors.h"
#include "calc/fpu_environment.h"
#include "ui/program_icon.h"

namespace {

constexpr int MaxTitleLength = 255;
constexpr int HintDelayMs = 500;

QString& storedTitle()
{
    static QString title;
    return title;
}

// Hints appear after the pointer has rested 500 ms on a hinted control.
class HintTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay) {
            return HintDelayMs;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void showErrorBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

QString applicationTitleFromPath(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (!name.isEmpty()) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name.left(MaxTitleLength);
}

QString applicationTitle()
{
    return storedTitle();
}

QFont windowFont()
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void runGuarded(const std::function<void()>& handler)
{
    std::string message;
    try {
        handler();
        return;
    } catch (const srcbeam::Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = error.what();
    }
    srcbeam::ResetFloatingPointEnvironment();
    showErrorBox(QString::fromStdString(srcbeam::ErrorBoxText(message)));
}

void readDecimalSeparatorFromSystemLocale()
{
    srcbeam::SetDecimalSeparator(srcbeam::DecimalSeparatorFromLocale(QLocale::system().decimalPoint().toStdString()));
}

SrcbeamApplication::SrcbeamApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    srcbeam::ResetFloatingPointEnvironment();
    storedTitle() = applicationTitleFromPath(QApplication::applicationFilePath());
    setWindowIcon(QIcon(QPixmap::fromImage(programIcon())));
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
