/*
 * Reads the primary screen's size through Qt, and reads or switches display modes through X11
 * calls looked up at run time. Each mode call builds a short-lived Session, which takes the
 * function table from api() and opens its own display connection. The first switch records the
 * mode in use in shared static state and registers a routine that puts it back at application
 * shutdown. Callers go through display(), which prefers an installed service over the built-in
 * one.
 */
#include "platform/os/Display.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QScreen>

namespace os {

namespace {

// The few XRandR and Xlib entry points the mode switch needs, resolved at run time.
namespace x11 {
using Display = struct _XDisplay;
using Window = unsigned long;
using Time = unsigned long;
using Rotation = unsigned short;
using SizeID = unsigned short;
using Config = struct _XRRScreenConfiguration;
struct ScreenSize { int width, height, mwidth, mheight; };

// Usable only when ok() holds: the table is tested once as a whole, and later calls go through its
// pointers unchecked.
struct Api
{
    Display *(*openDisplay)(const char *) = nullptr;
    int (*closeDisplay)(Display *) = nullptr;
    Window (*defaultRootWindow)(Display *) = nullptr;
    int (*defaultDepth)(Display *, int) = nullptr;
    int (*defaultScreen)(Display *) = nullptr;
    Config *(*getScreenInfo)(Display *, Window) = nullptr;
    void (*freeScreenConfigInfo)(Config *) = nullptr;
    ScreenSize *(*configSizes)(Config *, int *) = nullptr;
    SizeID (*configCurrentConfiguration)(Config *, Rotation *) = nullptr;
    int (*setScreenConfig)(Display *, Config *, Window, int, Rotation, Time) = nullptr;

    bool ok() const
    {
        return openDisplay && closeDisplay && defaultRootWindow && defaultDepth
            && defaultScreen && getScreenInfo && freeScreenConfigInfo && configSizes
            && configCurrentConfiguration && setScreenConfig;
    }
};

template <typename F> void resolve(QLibrary &lib, F &f, const char *name)
{
    f = reinterpret_cast<F>(lib.resolve(name));
}

const Api *api()
{
    // The lambda runs on the first call only and its result is kept, null included, so that call
    // must come after the QGuiApplication has been created.
    static const Api *loaded = []() -> const Api * {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        static QLibrary xlib(QStringLiteral("X11"), 6);
        static QLibrary xrandr(QStringLiteral("Xrandr"), 2);
        if (!xlib.load() || !xrandr.load())
            return nullptr;
        static Api a;
        resolve(xlib, a.openDisplay, "XOpenDisplay");
        resolve(xlib, a.closeDisplay, "XCloseDisplay");
        resolve(xlib, a.defaultRootWindow, "XDefaultRootWindow");
        resolve(xlib, a.defaultDepth, "XDefaultDepth");
        resolve(xlib, a.defaultScreen, "XDefaultScreen");
        resolve(xrandr, a.getScreenInfo, "XRRGetScreenInfo");
        resolve(xrandr, a.freeScreenConfigInfo, "XRRFreeScreenConfigInfo");
        resolve(xrandr, a.configSizes, "XRRConfigSizes");
        resolve(xrandr, a.configCurrentConfiguration, "XRRConfigCurrentConfiguration");
        resolve(xrandr, a.setScreenConfig, "XRRSetScreenConfig");
        return a.ok() ? &a : nullptr;
    }();
    return loaded;
}

// One connection to the display with its screen configuration, for one call.
struct Session
{
    const Api *a = nullptr;
    Display *dpy = nullptr;
    Window root = 0;
    Config *config = nullptr;

    Session() : a(api())
    {
        if (!a || !(dpy = a->openDisplay(nullptr)))
            return;
        root = a->defaultRootWindow(dpy);
        config = a->getScreenInfo(dpy, root);
    }
    ~Session()
    {
        // The configuration is released before the connection it was read through. A non-null
        // config or dpy implies a non-null a, so the table needs no test here.
        if (config)
            a->freeScreenConfigInfo(config);
        if (dpy)
            a->closeDisplay(dpy);
    }
    bool ok() const { return config != nullptr; }
    // Call only after ok() is true, as the table and the connection are used unchecked.
    int depth() const { return a->defaultDepth(dpy, a->defaultScreen(dpy)); }
};

struct Original
{
    bool saved = false;
    SizeID size = 0;
    Rotation rotation = 0;
};

Original &original()
{
    static Original o;
    return o;
}

void restoreOriginalMode()
{
    if (!original().saved)
        return;
    // A new session supplies an up-to-date configuration, since XRandR refuses a change based on
    // an outdated one. api() has already cached its table by then, so the platform name is not
    // queried during shutdown.
    Session s;
    if (s.ok())
        s.a->setScreenConfig(s.dpy, s.config, s.root, original().size, original().rotation, 0);
    original().saved = false;
}
} // namespace x11

// Returned by reference so that setDisplayService() can overwrite the pointer. The service is not
// owned here and must outlive its installation.
DisplayService *&installed()
{
    static DisplayService *service = nullptr;
    return service;
}

} // namespace

QSize DisplayService::screenSize() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

std::optional<DisplayMode> DisplayService::firstMode() const
{
    x11::Session s;
    if (!s.ok())
        return std::nullopt;
    int count = 0;
    const x11::ScreenSize *sizes = s.a->configSizes(s.config, &count);
    if (!sizes || count < 1)
        return std::nullopt;
    // The size list belongs to the configuration, so its numbers are copied out before the session
    // ends.
    return DisplayMode{sizes[0].width, sizes[0].height, s.depth()};
}

bool DisplayService::setMode(const DisplayMode &mode)
{
    x11::Session s;
    if (!s.ok())
        return false;
    // X11 cannot change the colour depth of a running display.
    if (mode.bitsPerPixel != 0 && mode.bitsPerPixel != s.depth())
        return false;
    int count = 0;
    const x11::ScreenSize *sizes = s.a->configSizes(s.config, &count);
    for (int i = 0; sizes && i < count; ++i) {
        if (sizes[i].width != mode.width || sizes[i].height != mode.height)
            continue;
        x11::Rotation rotation = 0;
        const x11::SizeID current = s.a->configCurrentConfiguration(s.config, &rotation);
        // Only the first switch is recorded: going from size index 0 to 3 and then to 5 still
        // restores 0.
        if (!x11::original().saved) {
            x11::original() = {true, current, rotation};
            qAddPostRoutine(x11::restoreOriginalMode);
        }
        // Passing the current rotation back changes the size alone. The last argument 0 means
        // CurrentTime, and a result of 0 means success.
        return s.a->setScreenConfig(s.dpy, s.config, s.root, i, rotation, 0) == 0;
    }
    return false;
}

DisplayService &display()
{
    static DisplayService standard;
    return installed() ? *installed() : standard;
}

DisplayService *setDisplayService(DisplayService *service)
{
    DisplayService *old = installed();
    installed() = service;
    return old;
}

} // namespace os
