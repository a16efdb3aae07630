// Ends the window as File > Exit does when the session or a user ends the program with
// SIGTERM, SIGINT or SIGHUP, so that the settings are saved as after any close. The
// signal only writes a byte to a pipe; the window's event loop reads it and closes.
#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace brellum::gui {

class EndingSignals : public QObject {
 public:
  // Closes `window` on the first of those signals that arrives from now on; a signal
  // that was ignored (nohup) stays ignored. One per process.
  explicit EndingSignals(QWidget& window);
  ~EndingSignals() override;
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace brellum::gui
