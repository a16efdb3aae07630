#include "gui/whole_number_spin_box.h"

#include <limits>

namespace brellum::gui {

WholeNumberSpinBox::WholeNumberSpinBox(shell::SpinEditRange range, QWidget* parent) : QSpinBox(parent), range_(range) {
  if (range.MinValue == range.MaxValue)
    setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  else
    setRange(range.MinValue, range.MaxValue);
}

std::int32_t WholeNumberSpinBox::WholeNumber() const { return shell::SpinEditValue(cleanText().toStdString(), range_); }

QValidator::State WholeNumberSpinBox::validate(QString& input, int& position) const {
  // Only an edit brings text that no typing may leave; the box's own text always may.
  if (!shell::TypedTextCanBeWholeNumber(input.toStdString())) {
    if (onRefusedKey) onRefusedKey();
    return QValidator::Invalid;
  }
  // Values beyond the range may stand while typing; leaving the box brings them in.
  return QSpinBox::validate(input, position) == QValidator::Acceptable ? QValidator::Acceptable
                                                                       : QValidator::Intermediate;
}

void WholeNumberSpinBox::fixup(QString& input) const {
  input = QString::number(shell::SpinEditValue(input.toStdString(), range_));
}

}  // namespace brellum::gui
