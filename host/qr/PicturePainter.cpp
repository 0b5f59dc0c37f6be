/*
 * Measures, places and paints a picture held as bytes in memory: PaintPicture decodes it, asks
 * PictureBox where its size fits, and draws nothing when that box comes back empty.
 */
#include "qr/PicturePainter.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "qr/PagePicture.h"

namespace {
// The array shares the picture's bytes instead of copying them, so data must outlive it.
QByteArray BytesOf(const TPictureData& data) {
  return QByteArray::fromRawData(data.bytes.data(), static_cast<qsizetype>(data.bytes.size()));
}
}  // namespace

QSizeF PictureSize(const TPictureData& data) {
  if (data.svg) return QSvgRenderer(BytesOf(data)).viewBoxF().size();
  return QImage::fromData(BytesOf(data)).size();
}

QRectF PictureBox(const TPagePicture& picture, const QSizeF& size) {
  // An empty size would divide by zero below.
  if (size.isEmpty()) return {};
  // The smaller ratio keeps the proportions: 400 by 400 in a box of 200 by 100 gives 0.25 and
  // prints 100 by 100, moved right by 50 when centred.
  const double scale = std::min(picture.width / size.width(), picture.height / size.height());
  const QSizeF shown = size * scale;
  double left = picture.left;
  if (picture.alignment == TTextAlignment::taRightJustify) left += picture.width - shown.width();
  if (picture.alignment == TTextAlignment::taCenter) left += (picture.width - shown.width()) / 2;
  return QRectF(QPointF(left, picture.top + (picture.height - shown.height()) / 2), shown);
}

void PaintPicture(QPainter& painter, const TPagePicture& picture) {
  if (!picture.data) return;
  if (picture.data->svg) {
    QSvgRenderer drawing(BytesOf(*picture.data));
    const QRectF box = PictureBox(picture, drawing.viewBoxF().size());
    if (!box.isEmpty()) drawing.render(&painter, box);
    return;
  }
  const QImage image = QImage::fromData(BytesOf(*picture.data));
  const QRectF box = PictureBox(picture, image.size());
  if (!box.isEmpty()) painter.drawImage(box, image);
}
