#include "ui/font_configuration_warm_up.h"

#if SRCBEAM_FONTCONFIG_WARM_UP
#include <fontconfig/fontconfig.h>
#endif

namespace srcbeam::ui {

FontConfigurationWarmUp::FontConfigurationWarmUp()
{
#if SRCBEAM_FONTCONFIG_WARM_UP
    // FcInit builds the process's current configuration, the one Qt's font
    // database asks for later; it is safe to call from any thread.
    reader_ = std::thread([] { FcInit(); });
#endif
}

FontConfigurationWarmUp::~FontConfigurationWarmUp()
{
    wait();
}

void FontConfigurationWarmUp::wait()
{
    if (reader_.joinable()) {
        reader_.join();
    }
}

}  // namespace srcbeam::ui
