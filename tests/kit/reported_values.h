// What one widget reported with one event code, in order: the values that
// scrollers, sliders and spin boxes send with EV_CHANGE.
#pragma once

#include <vector>

#include "recording_dialog.h"

inline std::vector<int> ReportedValues(const RecordingDialog& dialog, const MAS::Widget& widget, int msg) {
  std::vector<int> values;
  for (const Reported& r : dialog.reported)
    if (r.widget == &widget && r.msg == msg) values.push_back(r.value);
  return values;
}
