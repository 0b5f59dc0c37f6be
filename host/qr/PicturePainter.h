#pragma once
// Draws a picture scaled to fit its box whole, across as it is aligned: an SVG drawing as its
// shapes (a PDF holds them as paths), a PNG or JPEG image as its pixels.
#include <QRectF>
#include <QSizeF>

class QPainter;
struct TPagePicture;
struct TPictureData;

void PaintPicture(QPainter& painter, const TPagePicture& picture);
// The picture's own size (an image's pixels, a drawing's view box); empty for what is no picture.
QSizeF PictureSize(const TPictureData& data);
// Where in its box a picture of that size prints.
QRectF PictureBox(const TPagePicture& picture, const QSizeF& size);
