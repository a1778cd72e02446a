#pragma once

#include <memory>
#include <string>

#include "engine/render/image.h"

namespace spider_app::testing {

// A client of the X server named by $DISPLAY that plays a window as a person would: the pointer
// moved and pressed through the XTEST extension (the server delivers real events), pictures read
// back from the server, and the close request a window manager sends.
class XSession {
public:
    // Null when there is no display or it lacks XTEST.
    static std::unique_ptr<XSession> Open();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Waits up to `seconds` for a shown top-level window of that title and makes it the one
    // played; false when none came.
    bool Attach(const std::string& title, double seconds);
    int width() const;
    int height() const;

    // What the window shows now, rows from the top.
    engine::render::Image Capture() const;
    // Points are window pixels from the top left. A tap presses and lifts at once, as a quick
    // finger does; a drag presses, moves in small steps a frame or so apart and lifts.
    void Tap(int x, int y) const;
    void Drag(int fromX, int fromY, int toX, int toY) const;
    // WM_DELETE_WINDOW, as a window manager sends it when the player closes the window.
    void RequestClose() const;

private:
    struct Connection;
    explicit XSession(std::unique_ptr<Connection> connection);
    void MoveTo(int x, int y) const;
    void Button(bool down) const;

    std::unique_ptr<Connection> connection_;
};

}  // namespace spider_app::testing
