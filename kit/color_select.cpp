/*
 * Runs a colour picker in which the sliders hold the choice. A slider's EV_CHANGE reaches
 * HandleEvent, where ShowColor refreshes the numbers and the swatch from the slider positions.
 * Popup reads those positions again once the dialog has closed, so the result code only has to say
 * whether OK was pressed.
 */
#include "kit/color_select.h"

#include <string>

#include "kit/skin.h"

namespace MAS {

namespace {

constexpr int kRowHeight = 26;
constexpr int kTop = 10;
constexpr int kChosen = 1;  // the result of OK

}  // namespace

ColorSelect::ColorSelect(const char* title, Color start) {
  SetTitle(title);
  ClearFlag(W_RESIZABLE);
  const char* names[] = {"Red", "Green", "Blue"};
  const int channels[] = {start.r(), start.g(), start.b()};
  for (int i = 0; i < 3; ++i) {
    int y = kTop + i * kRowHeight;
    names_[i].Setup(10, y + 3, 0, 0, 0, 0, names[i]);
    sliders_[i].Setup(55, y, 150, 18, 0, 0, 0, 255, channels[i]);
    values_[i].Setup(212, y + 3, 0, 0, 0, 0, "");
    Add(names_[i]);
    Add(sliders_[i]);
    Add(values_[i]);
  }
  // Spans all three sliders: 2 * 26 + 18 = 70 pixels, from y 10 to the third slider's bottom at
  // 80.
  swatch_.Setup(245, kTop, 45, 2 * kRowHeight + 18);
  Add(swatch_);
  ok_.Setup(120, kTop + 3 * kRowHeight, 80, 24, 0, 0, "OK");
  cancel_.Setup(210, kTop + 3 * kRowHeight, 80, 24, 0, 0, "Cancel");
  Add(ok_);
  Add(cancel_);
  SetDefault(&ok_);
  // The buttons start at y 88, so the client height is 88 + 24 + 10 = 122.
  SetClientSize(300, ok_.y() + ok_.h() + 10);
  ShowColor();
}

Color ColorSelect::Popup(Dialog* parent, int x, int y) {
  return Dialog::Popup(parent, x, y) == kChosen ? Mixed() : Color();
}

void ColorSelect::HandleEvent(Widget& widget, int msg, int value, int extra) {
  Window::HandleEvent(widget, msg, value, extra);
  if (msg == EV_CHANGE) {
    ShowColor();
  } else if (msg == EV_ACTIVATE && &widget == &ok_) {
    // Cancel sets no result and so leaves the 0 that Dialog::Popup starts from, which becomes
    // Color().
    SetResult(kChosen);
    Close();
  } else if (msg == EV_ACTIVATE && &widget == &cancel_) {
    Close();
  }
}

Color ColorSelect::Mixed() const {
  return Color(static_cast<int>(sliders_[0].GetPosition()), static_cast<int>(sliders_[1].GetPosition()),
               static_cast<int>(sliders_[2].GetPosition()));
}

void ColorSelect::ShowColor() {
  for (int i = 0; i < 3; ++i) values_[i].SetText(std::to_string(static_cast<int>(sliders_[i].GetPosition())).c_str());
  swatch_.color = Mixed();
  swatch_.Redraw();
}

void ColorSelect::Swatch::Draw(Bitmap& canvas) {
  canvas.Rectfill(0, 0, w() - 1, h() - 1, color);
  canvas.Rect(0, 0, w() - 1, h() - 1, skin().shadow);
}

}  // namespace MAS
