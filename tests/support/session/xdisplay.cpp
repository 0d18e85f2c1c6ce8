/*
 * Drives programs on an X display as a user would and looks at the result: it finds a process's
 * windows, sends keys and pointer moves through XTEST, and grabs pixels from the root window. The
 * constructor opens one connection and interns the atoms, and the other methods share both through
 * State. Input methods end in Settle, which makes sure the server has the requests before the
 * caller goes on. Ping tells whether a program still handles its events, and Drag relies on it,
 * through TakesPointerInput, to time its last moves.
 */
#include "support/session/xdisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <thread>

namespace qv::test {

namespace {

// How long a drag waits for its window to take the moves.
constexpr std::chrono::seconds kDragLimit{30};

// Windows come and go while they are looked at: a request on a window that is gone must not
// end the test process, as Xlib's default handler would.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Memory that Xlib hands out must go back through XFree, not delete or free.
struct XFreeDeleter {
  void operator()(void* data) const {
    if (data != nullptr) XFree(data);
  }
};
template <typename T>
using XOwned = std::unique_ptr<T, XFreeDeleter>;

// Empty parts are kept, so "a++b" gives "a", "" and "b", and an empty text gives one empty part.
// The views point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = text.find(separator, start);
    parts.push_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

struct XDisplay::State {
  Display* display = nullptr;
  Window root = 0;
  Atom pidAtom = 0;
  Atom nameAtom = 0;
  Atom utf8Atom = 0;
  Atom typeAtom = 0;
  Atom dialogTypeAtom = 0;
  Atom protocolsAtom = 0;
  Atom pingAtom = 0;
  // Each Ping takes the next number, so a late answer to one that ran out of time is not taken for
  // the answer to the current one.
  long lastPing = 0;

  // Reads at most 1024 units of 32 bits, that is 4096 bytes, and returns nothing when the request
  // fails. Callers start format at 0, so a window that is gone or lacks the property does not pass
  // their check for format 32.
  [[nodiscard]] std::vector<unsigned char> Property(Window window, Atom property, Atom type,
                                                    int& format) const {
    Atom actualType = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                           &count, &remaining, &data) != Success ||
        data == nullptr) {
      return {};
    }
    XOwned<unsigned char> owned(data);
    // Xlib stores items of format 32 as longs, whatever a long's size: where it has 8 bytes, two
    // atoms take 16 bytes and not 8. Counting 4 bytes an item would cut the data short.
    const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    return {data, data + count * unit};
  }

  [[nodiscard]] long Cardinal(Window window, Atom property) const {
    int format = 0;
    const auto bytes = Property(window, property, XA_CARDINAL, format);
    // The -1 for a missing or differently typed property matches no real process id, so WindowsOf
    // passes such a window over.
    if (format != 32 || bytes.size() < sizeof(long)) return -1;
    return *reinterpret_cast<const long*>(bytes.data());
  }

  [[nodiscard]] std::string Title(Window window) const {
    int format = 0;
    auto bytes = Property(window, nameAtom, utf8Atom, format);
    // Falls back to the older WM_NAME for a window that sets no UTF-8 title.
    if (bytes.empty()) bytes = Property(window, XA_WM_NAME, XA_STRING, format);
    return {bytes.begin(), bytes.end()};
  }

  [[nodiscard]] bool IsDialog(Window window) const {
    int format = 0;
    const auto bytes = Property(window, typeAtom, XA_ATOM, format);
    if (format != 32) return false;
    const auto* atoms = reinterpret_cast<const long*>(bytes.data());
    // A window may list several types in order of preference, so the dialog type counts at any
    // place in the list.
    for (std::size_t i = 0; i < bytes.size() / sizeof(long); ++i) {
      if (static_cast<Atom>(atoms[i]) == dialogTypeAtom) return true;
    }
    return false;
  }
};

XDisplay::XDisplay(const std::string& name, const std::string& cookie)
    : state_(std::make_unique<State>()) {
  XSetErrorHandler(IgnoreXError);
  // XSetAuthorization takes pointers to writable characters, hence the local copies.
  std::string protocol(kCookieProtocol);
  std::string data(cookie);
  XSetAuthorization(protocol.data(), static_cast<int>(protocol.size()), data.data(),
                    static_cast<int>(data.size()));
  // A virtual X server busy with other clients may refuse a connection for a moment.
  for (int attempt = 0; attempt < 50 && state_->display == nullptr; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state_->display = XOpenDisplay(name.c_str());
  }
  // Later connections of this process read their cookies from the authority file again.
  XSetAuthorization(nullptr, 0, nullptr, 0);
  if (state_->display == nullptr)
    throw std::runtime_error("the X display " + name + " did not open");
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(state_->display, &event, &error, &major, &minor)) {
    // The destructor does not run when the constructor throws, so the connection is closed here.
    XCloseDisplay(state_->display);
    throw std::runtime_error("the X display has no XTEST extension");
  }
  Display* d = state_->display;
  state_->root = DefaultRootWindow(d);
  state_->pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  state_->nameAtom = XInternAtom(d, "_NET_WM_NAME", False);
  state_->utf8Atom = XInternAtom(d, "UTF8_STRING", False);
  state_->typeAtom = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
  state_->dialogTypeAtom = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  state_->protocolsAtom = XInternAtom(d, "WM_PROTOCOLS", False);
  state_->pingAtom = XInternAtom(d, "_NET_WM_PING", False);
  // Ping answers go to the root window, to whoever listens for its children's changes.
  XSelectInput(d, state_->root, SubstructureNotifyMask);
}

XDisplay::~XDisplay() { XCloseDisplay(state_->display); }

// Looks only at direct children of the root window, in the server's stacking order, bottom first.
// A window that vanishes between the query and the calls on it fails XGetWindowAttributes and is
// skipped.
std::vector<TopWindow> XDisplay::WindowsOf(pid_t pid) {
  Display* d = state_->display;
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<TopWindow> found;
  if (!XQueryTree(d, state_->root, &rootReturn, &parent, &children, &count)) return found;
  XOwned<Window> owned(children);
  for (unsigned i = 0; i < count; ++i) {
    const Window window = children[i];
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes) || attributes.map_state != IsViewable)
      continue;
    if (state_->Cardinal(window, state_->pidAtom) != pid) continue;
    TopWindow top;
    top.id = window;
    top.title = state_->Title(window);
    top.dialog = state_->IsDialog(window);
    // The parent is the root window, so the position is already in screen coordinates, the ones
    // Click and Grab take.
    top.rect = {attributes.x, attributes.y, attributes.width, attributes.height};
    found.push_back(std::move(top));
  }
  return found;
}

bool XDisplay::IsShown(unsigned long window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(state_->display, window, &attributes) &&
         attributes.map_state == IsViewable;
}

void XDisplay::Focus(unsigned long window) {
  Window focused = 0;
  int revertTo = 0;
  XGetInputFocus(state_->display, &focused, &revertTo);
  XRaiseWindow(state_->display, window);
  // A window that has the keyboard already has nothing to take in before the next keys.
  if (focused == window) {
    // Even without a pause this syncs, so the raise above has reached the server on return.
    Settle(std::chrono::milliseconds(0));
    return;
  }
  XSetInputFocus(state_->display, window, RevertToParent, CurrentTime);
  Settle(std::chrono::milliseconds(50));
}

// Sends the window manager's "are you alive" message and waits for the program to send it back to
// the root window. A true result means the program's event loop has got as far as this message.
// Other events read while waiting are dropped.
bool XDisplay::Ping(unsigned long window, std::chrono::milliseconds limit) {
  Display* d = state_->display;
  const long token = ++state_->lastPing;
  XEvent ping{};
  ping.xclient.type = ClientMessage;
  ping.xclient.window = window;
  ping.xclient.message_type = state_->protocolsAtom;
  ping.xclient.format = 32;
  ping.xclient.data.l[0] = static_cast<long>(state_->pingAtom);
  ping.xclient.data.l[1] = token;
  ping.xclient.data.l[2] = static_cast<long>(window);
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  if (!XSendEvent(d, window, False, NoEventMask, &ping)) return false;
  XFlush(d);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(d) > 0) {
      XEvent event{};
      XNextEvent(d, &event);
      if (event.type == ClientMessage && event.xclient.message_type == state_->protocolsAtom &&
          static_cast<Atom>(event.xclient.data.l[0]) == state_->pingAtom &&
          event.xclient.data.l[1] == token) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void XDisplay::SendKey(unsigned keycode, bool press) {
  XTestFakeKeyEvent(state_->display, keycode, press ? True : False, CurrentTime);
}

void XDisplay::Settle(std::chrono::milliseconds pause) {
  // XSync returns once the server has processed every request sent so far; the pause then leaves
  // the program time to react.
  XSync(state_->display, False);
  std::this_thread::sleep_for(pause);
}

// Looks up every name before pressing anything, so an unknown one throws with no key left held
// down. For "ctrl+shift+s" it presses ctrl, then shift, taps s, and releases shift, then ctrl.
void XDisplay::Keys(std::string_view combo) {
  Display* d = state_->display;
  std::vector<unsigned> modifiers;
  unsigned key = 0;
  for (const std::string_view part : Split(combo, '+')) {
    const std::string name(part);
    KeySym symbol = NoSymbol;
    if (name == "ctrl") {
      symbol = XK_Control_L;
    } else if (name == "shift") {
      symbol = XK_Shift_L;
    } else if (name == "alt") {
      symbol = XK_Alt_L;
    } else {
      symbol = XStringToKeysym(name.c_str());
    }
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(d, symbol);
    if (code == 0) throw std::runtime_error("no key for \"" + name + "\" in " + std::string(combo));
    // Compares symbols and not names, so "Control_L" is held as a modifier just as "ctrl" is.
    if (symbol == XK_Control_L || symbol == XK_Shift_L || symbol == XK_Alt_L) {
      modifiers.push_back(code);
    } else {
      key = code;
    }
  }
  for (const unsigned modifier : modifiers) SendKey(modifier, true);
  // A combo of modifiers alone is pressed and released with no key between.
  if (key != 0) {
    SendKey(key, true);
    SendKey(key, false);
  }
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) SendKey(*it, false);
  Settle();
}

// Unlike Keys, it looks up each character as it comes, so one without a key throws after those
// before it have been typed.
void XDisplay::Type(std::string_view text) {
  Display* d = state_->display;
  const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  for (const char c : text) {
    // Printable ASCII characters are their own key symbols.
    const auto symbol = static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(d, symbol);
    if (code == 0) throw std::runtime_error(std::string("no key types '") + c + "'");
    // The key's unshifted symbol tells whether Shift is needed: on a key that gives 'a' plain, 'A'
    // differs from it and is typed with Shift.
    const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != symbol;
    if (shifted) SendKey(shift, true);
    SendKey(code, true);
    SendKey(code, false);
    if (shifted) SendKey(shift, false);
    Settle(std::chrono::milliseconds(5));
  }
  Settle();
}

void XDisplay::MoveTo(int x, int y) {
  // Screen -1 stands for the one the pointer is on; x and y are absolute.
  XTestFakeMotionEvent(state_->display, -1, x, y, CurrentTime);
  Settle();
}

void XDisplay::Click(int x, int y, int button) {
  MoveTo(x, y);
  XTestFakeButtonEvent(state_->display, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(state_->display, static_cast<unsigned>(button), False, CurrentTime);
  Settle();
}

void XDisplay::Drag(int fromX, int fromY, int toX, int toY, int steps, int button) {
  MoveTo(fromX, fromY);
  XTestFakeButtonEvent(state_->display, static_cast<unsigned>(button), True, CurrentTime);
  Settle();
  // Stops a step short, as the end point is sent separately below. From x 100 to 200 in 4 steps it
  // visits 125, 150 and 175. Multiplying before dividing keeps the integer fractions from becoming
  // 0.
  for (int step = 1; step < steps; ++step) {
    MoveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
  }
  // A program reports only the moves that come once it has asked for more (the toolkit's
  // motion hints): a busy one misses those made while it handled an earlier one, and a tool that
  // follows the moves would stop short of the end. The last move comes once the program has
  // taken the others, and the release once it has taken the last.
  TakesPointerInput(kDragLimit);
  MoveTo(toX, toY);
  // The result is not used: a program that stays silent past the limit still gets the release, so
  // the button is not left down.
  TakesPointerInput(kDragLimit);
  XTestFakeButtonEvent(state_->display, static_cast<unsigned>(button), False, CurrentTime);
  Settle();
}

// Pings the top-level window under the pointer in rounds, with a new token each time, until one is
// answered. It is false at once when the pointer is over the bare root window. The last round may
// run past the limit.
bool XDisplay::TakesPointerInput(std::chrono::milliseconds limit) {
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  if (!XQueryPointer(state_->display, state_->root, &root, &child, &rootX, &rootY, &x, &y, &mask) ||
      child == 0) {
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (Ping(child, kPingRound)) return true;
  }
  return false;
}

Image XDisplay::Grab(const ScreenRect& rect) {
  Image image;
  XImage* grabbed =
      XGetImage(state_->display, state_->root, rect.x, rect.y, static_cast<unsigned>(rect.width),
                static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
  // XGetImage fails when the rectangle reaches outside the screen, for one; the caller then gets a
  // default Image.
  if (grabbed == nullptr) return image;
  image.width = rect.width;
  image.height = rect.height;
  image.pixels.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      const unsigned long pixel = XGetPixel(grabbed, x, y);
      // Shifts a channel down by the mask's trailing zeros: pixel 0x123456 with mask 0xFF00 gives
      // 0x3400, then 0x34. The test for a zero mask keeps the loop from running forever.
      const auto channel = [pixel](unsigned long mask) {
        unsigned long value = pixel & mask;
        while (mask != 0 && (mask & 1UL) == 0) {
          mask >>= 1;
          value >>= 1;
        }
        return static_cast<std::uint32_t>(value & 0xFF);
      };
      // Packs red, green and blue as 0xRRGGBB whatever the display's own layout, the order IsInk
      // reads them in.
      image.pixels[static_cast<std::size_t>(y) * rect.width + x] =
          channel(grabbed->red_mask) << 16 | channel(grabbed->green_mask) << 8 |
          channel(grabbed->blue_mask);
    }
  }
  // An XImage owns its pixel data, and XDestroyImage frees both.
  XDestroyImage(grabbed);
  return image;
}

ScreenRect XDisplay::ScreenSize() {
  Screen* screen = DefaultScreenOfDisplay(state_->display);
  return {0, 0, WidthOfScreen(screen), HeightOfScreen(screen)};
}

}  // namespace qv::test
