#pragma once
// A page of a PDF as a paint device, for what draws itself with a painter (charts, SVG drawings,
// images): its shapes go to the page as paths, its texts as text in the PDF's fonts and its
// images as images; gradients as shadings. Coordinates are the page's points, y downwards.
#include <QBrush>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <functional>
#include <map>
#include <string>

class TPdfDocument;
class TPdfTexts;

class TPdfPaintEngine : public QPaintEngine {
 public:
  TPdfPaintEngine(TPdfDocument& document, TPdfTexts& texts);

  // Where what is drawn goes: the content of the page being written.
  void SetContent(std::string* content) { content_ = content; }
  // The images and transparencies drawn, as resources ("/XObject<<...>>/ExtGState<<...>>").
  std::string Resources() const;

  bool begin(QPaintDevice* device) override;
  bool end() override { return true; }
  void updateState(const QPaintEngineState& changed) override;
  void drawPath(const QPainterPath& path) override;
  void drawRects(const QRectF* rects, int count) override;
  using QPaintEngine::drawRects;
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
  void drawPixmap(const QRectF& box, const QPixmap& pixmap, const QRectF& part) override;
  void drawImage(const QRectF& box, const QImage& image, const QRectF& part,
                 Qt::ImageConversionFlags flags) override;
  void drawTextItem(const QPointF& at, const QTextItem& item) override;
  Type type() const override { return QPaintEngine::User; }

 private:
  TPdfDocument& document_;
  TPdfTexts& texts_;
  QPaintDevice* device_ = nullptr;
  std::string* content_ = nullptr;
  QPen pen_;
  QBrush brush_;
  QTransform transform_;
  QPainterPath clip_;  // in the page's points
  bool hasClip_ = false;
  bool clipped_ = false;  // the clip is on
  double opacity_ = 1;
  std::string images_;  // "/Im1 7 0 R..."
  int imageCount_ = 0;
  std::string shadings_;  // "/Sh1 9 0 R..."
  int shadingCount_ = 0;
  std::map<std::pair<int, int>, std::string> alphas_;  // stroke and fill, in thousandths: name
  std::string alphaResources_;

  // Strokes and fills what shape appends as the pen and the brush are; bounds are the shape's.
  void Draw(const std::function<void()>& shape, bool evenOdd, const QRectF& bounds);
  // Fills the shape with the brush's linear or radial gradient, as a shading.
  void FillGradient(const std::function<void()>& shape, bool evenOdd, const QRectF& bounds);
  std::string GradientFunction(const QGradientStops& stops) const;
  // Opens a graphics state with the clip and the transformation; Close closes it.
  void Open();
  void Close();
  void AppendPath(const QPainterPath& path);
  void AppendColor(const QColor& color, bool stroke);
  void AppendAlpha(double stroke, double fill);
  void AppendPen();
};

class TPdfPaintDevice : public QPaintDevice {
 public:
  TPdfPaintDevice(TPdfPaintEngine& engine, double width, double height)
      : engine_(engine), width_(width), height_(height) {}
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  TPdfPaintEngine& engine_;
  double width_, height_;
};
