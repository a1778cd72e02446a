/*
 * Finds a window by its title over a connection to the X server, moves and presses the pointer on
 * it, reads its pixels and asks it to close. Open makes the connection and Attach stores the
 * window in it; the size, capture, pointer and close calls work on that stored window, so Attach
 * must have returned true before them. RequestClose clears it, and a new Attach is needed to go
 * on. Tap and Drag are built from MoveTo and Button, which wait for the server to take an event
 * before they return.
 */
#include "tests/app/x_session.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>

// X11 last: its macros (None, Status, Bool ...) would clash with the engine's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace spider_app::testing {

namespace {

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The shift that brings a channel's mask down to its lowest eight bits.
int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    // A channel wider than eight bits loses its low bits: 0x3FF00000 is shifted by 20 to 0x3FF,
    // then by 2 more to 0xFF, so the result is 22.
    while (mask > 0xFF) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Windows of a game that is closing can go while they are looked at: that is no error here.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Xlib's default handler would end the process; the value returned here is ignored.
    return 0;
}

}  // namespace

// Defined here so that the header needs no Xlib. It owns the display; the window is just the
// server's id, with 0 for none attached.
struct XSession::Connection {
    Display* display = nullptr;
    Window window = 0;
    ~Connection() {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
};

std::unique_ptr<XSession> XSession::Open() {
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(nullptr);
    if (connection->display == nullptr) {
        return nullptr;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // The handler is set for the whole process, not for this display alone.
    XSetErrorHandler(IgnoreErrors);
    if (!XTestQueryExtension(connection->display, &event, &error, &major, &minor)) {
        return nullptr;
    }
    return std::unique_ptr<XSession>(new XSession(std::move(connection)));
}

XSession::XSession(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

// Defaulted here, where Connection is complete; unique_ptr could not delete it from the header.
XSession::~XSession() = default;

bool XSession::Attach(const std::string& title, double seconds) {
    Display* display = connection_->display;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned int i = 0; i < count; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            // The attributes are valid once the call succeeds, so map_state is tested last. If
            // several windows match in one pass, the last one is kept.
            if (XFetchName(display, children[i], &name) != 0 && name != nullptr && title == name &&
                XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                connection_->window = children[i];
            }
            if (name != nullptr) {
                XFree(name);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (connection_->window != 0) {
            return true;
        }
        Pause(50);
    }
    return false;
}

int XSession::width() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(connection_->display, connection_->window, &attributes);
    return attributes.width;
}

int XSession::height() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(connection_->display, connection_->window, &attributes);
    return attributes.height;
}

engine::render::Image XSession::Capture() const {
    const int w = width();
    const int h = height();
    engine::render::Image picture(w, h);
    XImage* image =
        XGetImage(connection_->display, connection_->window, 0, 0, static_cast<unsigned int>(w),
                  static_cast<unsigned int>(h), AllPlanes, ZPixmap);
    // The server refuses, for one, a window that is not wholly on the screen; the caller then gets
    // a default Image.
    if (image == nullptr) {
        return {};
    }
    const int red = ShiftOf(image->red_mask);
    const int green = ShiftOf(image->green_mask);
    const int blue = ShiftOf(image->blue_mask);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            picture.SetPixel(x, y,
                             {static_cast<std::uint8_t>((p & image->red_mask) >> red),
                              static_cast<std::uint8_t>((p & image->green_mask) >> green),
                              static_cast<std::uint8_t>((p & image->blue_mask) >> blue), 255});
        }
    }
    XDestroyImage(image);
    return picture;
}

void XSession::MoveTo(int x, int y) const {
    Display* display = connection_->display;
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTEST takes root coordinates. They are worked out anew for each move, so a window that has
    // moved is still hit.
    XTranslateCoordinates(display, connection_->window, DefaultRootWindow(display), x, y, &rootX,
                          &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void XSession::Button(bool down) const {
    XTestFakeButtonEvent(connection_->display, 1, down ? True : False, CurrentTime);
    XSync(connection_->display, False);
}

void XSession::Tap(int x, int y) const {
    MoveTo(x, y);
    Pause(30);
    Button(true);
    Button(false);
}

void XSession::Drag(int fromX, int fromY, int toX, int toY) const {
    constexpr int kSteps = 12;
    MoveTo(fromX, fromY);
    Pause(30);
    Button(true);
    Pause(50);
    for (int i = 1; i <= kSteps; ++i) {
        // Multiplying before dividing keeps the steps even and the end exact: from 0 to 100 the
        // first step is 8 and the twelfth is 100.
        MoveTo(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps);
        Pause(25);
    }
    // Gives the window time to handle the last position while the button is still down.
    Pause(50);
    Button(false);
}

void XSession::RequestClose() const {
    Display* display = connection_->display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = connection_->window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, connection_->window, False, NoEventMask, &event);
    XSync(display, False);
    // With the old id left here, the next Attach would return true without a new window.
    connection_->window = 0;
}

}  // namespace spider_app::testing
