/*
 * Lists the controls that have a tab order, sorted by it, as pointers into the static table
 * kMainWindowControls.
 */
#include "shell/main_window_layout.h"

namespace brellum::shell {

std::vector<const ControlDesign*> ControlsInTabOrder() {
  std::vector<const ControlDesign*> order;
  for (const ControlDesign& control : kMainWindowControls)
    if (control.tabOrder != kNoTabStop) order.push_back(&control);
  std::ranges::sort(order, {}, &ControlDesign::tabOrder);
  return order;
}

}  // namespace brellum::shell
