#pragma once
// A picture element: a PNG, JPEG or SVG file named relative to the report's folder (the shop's
// logo), or a column of the query that holds an image. It prints scaled to fit its box whole,
// across as it is aligned; an SVG drawing stays shapes in the PDF.
#include <memory>
#include <string>

#include "qr/PagePicture.h"
#include "qr/ReportElements.h"

class TReportPicture : public TReportElement {
  VCL_DECLARE_CLASS(TReportPicture)
 public:
  explicit TReportPicture(TComponent* owner) : TReportElement(owner) {}

  // Relative to the report's folder, and within it: no absolute path, no "..".
  AnsiString FileName() const { return fileName_; }
  void SetFileName(const AnsiString& value) { fileName_ = value; }
  AnsiString FieldName() const { return fieldName_; }
  void SetFieldName(const AnsiString& value) { fieldName_ = value; }

  // The file, read and checked to be a picture, from the report's folder; throws Exception naming
  // the file and the element when it is missing or no PNG, JPEG or SVG picture.
  std::shared_ptr<const TPictureData> LoadFile(const std::string& folder) const;
  TPagePicture Placed(double left, double top, std::shared_ptr<const TPictureData> data) const;
  // Prints no text: the picture is drawn.
  TReportValue Value(const TReportContext& context) const override;

 private:
  AnsiString fileName_;
  AnsiString fieldName_;
};

// Whether a file's name stays within the folder it is relative to: not absolute, no "..".
bool StaysInFolder(const std::string& relative);
// A picture's bytes, an SVG drawing when they hold one.
std::shared_ptr<const TPictureData> PictureOf(std::string bytes);
