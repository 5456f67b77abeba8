// Times a program with a window from its start to its first frame, under the running X server
// ($DISPLAY): the wall time from before the program is started until the X server reports the
// first drawing into a window of it (the DAMAGE extension), and the processor time its threads
// have taken by then (/proc/PID/task/*/schedstat, in nanoseconds). Then it closes that window as a
// window manager does and waits for the program to end.
//
// Usage: first-frame [--timeout SECONDS] PROGRAM [ARGUMENT...]
// Prints "WALL_US CPU_US" on one line; exits 0 when the program drew a frame and ended with 0.
// PROGRAM may be a wrapper that runs the real one in its own process (valgrind does).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/x11_close.h"

namespace {

using Clock = std::chrono::steady_clock;

// The processor time, in nanoseconds, that every thread of `pid` has run so far.
long long cpuNanoseconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  long long total = 0;
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
    long long onCpu = 0;
    if (schedstat >> onCpu) total += onCpu;
  }
  closedir(dir);
  return total;
}

// Waits for the program's end, at most `seconds`; its exit status, or -1.
int waitForEnd(pid_t pid, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(2000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  double timeout = 30;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
    timeout = std::atof(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: first-frame [--timeout SECONDS] PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first-frame: no X display\n");
    return 2;
  }
  int damageEvent = 0;
  int damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "first-frame: the X server has no DAMAGE extension\n");
    return 2;
  }
  // Every top-level window created from now on is watched for its first drawing.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[first], argv + first);
    std::perror("first-frame: exec");
    _exit(127);
  }

  std::vector<Damage> damages;
  Window drawn = 0;
  long long cpu = -1;
  const auto deadline = started + std::chrono::duration<double>(timeout);
  while (drawn == 0 && Clock::now() < deadline) {
    if (XPending(display) == 0) {
      pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
      poll(&descriptor, 1, 20);
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        std::fprintf(stderr, "first-frame: the program ended before drawing\n");
        return 1;
      }
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) {
      damages.push_back(XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty));
      XFlush(display);
    } else if (event.type == damageEvent + XDamageNotify) {
      const auto* notify = reinterpret_cast<const XDamageNotifyEvent*>(&event);
      cpu = cpuNanoseconds(pid);
      drawn = notify->drawable;
    }
  }
  const Clock::time_point framed = Clock::now();
  if (drawn == 0) {
    std::fprintf(stderr, "first-frame: no frame within %.0f s\n", timeout);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  }
  const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(framed - started);
  std::printf("%lld %lld\n", static_cast<long long>(wall.count()), cpu / 1000);
  std::fflush(stdout);
  for (const Damage damage : damages) XDamageDestroy(display, damage);
  x11::askToClose(display, drawn);
  const int status = waitForEnd(pid, timeout);
  XCloseDisplay(display);
  if (status != 0) std::fprintf(stderr, "first-frame: the program ended with status %d\n", status);
  return status == 0 ? 0 : 1;
}
