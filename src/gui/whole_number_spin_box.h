// A spin box that treats its text as the window's spin edits do: text that is not a
// whole number stands for the lowest value, and a value outside the range is brought to
// the nearer limit (control_ranges.h). Leaving the box shows the value it stands for. A
// key (or a paste) that would make the text no whole number is refused visibly: the
// text stays and `onRefusedKey` runs (the system's beep).
#pragma once

#include <QSpinBox>
#include <functional>

#include "shell/control_ranges.h"

namespace brellum::gui {

class WholeNumberSpinBox : public QSpinBox {
 public:
  WholeNumberSpinBox(shell::SpinEditRange range, QWidget* parent);

  // The value that the box's text stands for, even while it is being typed.
  std::int32_t WholeNumber() const;

  std::function<void()> onRefusedKey;

 protected:
  QValidator::State validate(QString& input, int& position) const override;
  void fixup(QString& input) const override;

 private:
  shell::SpinEditRange range_;
};

}  // namespace brellum::gui
