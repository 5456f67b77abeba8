// Asks an X11 window to close the way a window manager does: a WM_DELETE_WINDOW client message.
// Usage: close_window WINDOW_ID (decimal, as xdotool prints it). DISPLAY names the server.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "tests/x11_close.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: close_window WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "close_window: cannot open the display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  x11::askToClose(display, window);
  XCloseDisplay(display);
  return 0;
}
