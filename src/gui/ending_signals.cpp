/*
 * Turns an ending signal into an ordinary window close. The handler does no more than write one
 * byte, because Qt calls are not allowed inside a signal handler; the notifier then wakes the
 * event loop, which reads the byte and calls close() on the window.
 */
#include "gui/ending_signals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <iterator>

namespace brellum::gui {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
int signalPipe[2] = {-1, -1};  // written by the handler, read by the event loop

void TellEventLoop(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

EndingSignals::EndingSignals(QWidget& window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, &window, [this, &window] {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], &byte, 1);
    window.close();
  });
  // The handlers go in after the socket pair exists, so no signal writes to an end still at -1.
  for (int signalNumber : kEndingSignals) {
    struct sigaction earlier {};
    ::sigaction(signalNumber, nullptr, &earlier);
    if (earlier.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = TellEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
  }
}

EndingSignals::~EndingSignals() {
  // Handlers are reset before the sockets close, so a late signal does not write to a closed
  // descriptor.
  for (int signalNumber : kEndingSignals) {
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    if (current.sa_handler == TellEventLoop) ::signal(signalNumber, SIG_DFL);
  }
  for (int& end : signalPipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace brellum::gui
