#include "gui/whole_number_spin_box.h"

#include <limits>

namespace brellum {

WholeNumberSpinBox::WholeNumberSpinBox(SpinEditRange range, QWidget* parent)
    : QSpinBox(parent), range_(range) {
  if (range.MinValue == range.MaxValue)
    setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  else
    setRange(range.MinValue, range.MaxValue);
}

std::int32_t WholeNumberSpinBox::WholeNumber() const {
  return SpinEditValue(cleanText().toStdString(), range_);
}

void WholeNumberSpinBox::fixup(QString& input) const {
  input = QString::number(SpinEditValue(input.toStdString(), range_));
}

}  // namespace brellum
