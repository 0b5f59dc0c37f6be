#pragma once
// A picture as a page draws it: its box in the page's points and its file's bytes, a PNG or JPEG
// image or an SVG drawing, shared by every place it prints.
#include <memory>
#include <string>

#include "qr/ReportElements.h"

struct TPictureData {
  std::string bytes;
  bool svg = false;
};

struct TPagePicture {
  double left = 0, top = 0, width = 0, height = 0;
  // Where in its box the picture, scaled to fit it whole, stands across.
  TTextAlignment alignment = TTextAlignment::taLeftJustify;
  std::shared_ptr<const TPictureData> data;
};
