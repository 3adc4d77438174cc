/*
 * Answers the tooltip wake-up delay itself and passes every other style query on to the proxied
 * style.
 */
#include "ui/hint_timing_style.h"

namespace srcbeam::ui {
namespace {
constexpr int HintDelayMs = 500;
}  // namespace

int HintTimingStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) {
        return HintDelayMs;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace srcbeam::ui
