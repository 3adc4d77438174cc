#include "ui/window_activation.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#if SRCBEAM_X11_ACTIVATION
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace srcbeam::ui {

#if SRCBEAM_X11_ACTIVATION
namespace {

xcb_atom_t activeWindowAtom(xcb_connection_t* connection)
{
    static const char name[] = "_NET_ACTIVE_WINDOW";
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void sendUserActivation(QWidget* window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    const xcb_atom_t atom = activeWindowAtom(connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (atom == XCB_ATOM_NONE || screen == nullptr) {
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = atom;
    // Source 2: a request on the user's behalf, as from a task bar; the
    // current time, since it follows the user's own action.
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Sends the request once the window is on the screen: a window manager
// ignores one for a window it does not manage yet.
class ActivateWhenExposed : public QObject {
public:
    ActivateWhenExposed(QWidget* window) : QObject(window), window_(window)
    {
        window_->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            sendUserActivation(window_);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

}  // namespace

void activateForUser(QWidget* window)
{
    window->activateWindow();
    if (window->windowHandle() == nullptr || !window->isVisible()) {
        return;
    }
    if (window->windowHandle()->isExposed()) {
        sendUserActivation(window);
    } else {
        // Owned by the window, and gone after the first exposure.
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
        new ActivateWhenExposed(window);
    }
}

#else

void activateForUser(QWidget* window)
{
    window->activateWindow();
}

#endif

}  // namespace srcbeam::ui
