#pragma once
#include <QSize>
#include <optional>

namespace os {

struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

// The screen and its display mode. The standard service reads the primary screen; it changes
// the mode only on X11 with the XRandR library present at run time (loaded then, no build
// dependency), for this run of the program: the first mode is restored when the program ends.
// Elsewhere (Wayland, offscreen) the modes cannot be read and nothing is changed.
class DisplayService
{
public:
    virtual ~DisplayService() = default;
    // Size of the primary screen in pixels; empty when there is no screen.
    virtual QSize screenSize() const;
    // The first display mode the screen offers; none when the modes cannot be read.
    virtual std::optional<DisplayMode> firstMode() const;
    // Switches the display to the mode; false (and nothing changed) when it could not.
    virtual bool setMode(const DisplayMode &mode);
};

DisplayService &display();
// Installs a service (tests; nullptr: the standard one) and returns the one replaced.
DisplayService *setDisplayService(DisplayService *service);

} // namespace os
