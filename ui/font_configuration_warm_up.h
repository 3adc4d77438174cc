#pragma once

#include <thread>

namespace srcbeam::ui {

// Reads the system's font configuration on a second thread while the
// application object connects to the display. Reading it (some sixty XML
// files and the font caches) is the largest single step of start-up, and
// nothing before the first font needs it; on a display server the
// connection's round trips leave the processor idle meanwhile. Where the
// platform's fonts do not come from fontconfig there is nothing to read.
class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Returns once the configuration is read. Called before the first font
    // is looked up: a lookup meanwhile would read the configuration a second
    // time rather than wait for this one.
    void wait();

private:
    std::thread reader_;
};

}  // namespace srcbeam::ui
