/*
 * Turns picture files and image bytes into shared picture data, and places that data in an
 * element's box. PictureOf tells SVG from other images by the opening characters alone; LoadFile
 * reads a file through it and then has Qt confirm that the bytes load as that kind. Placed hands
 * on the shared pointer, so one loaded file can serve every place it prints.
 */
#include "qr/ReportPicture.h"

#include <QImage>
#include <QSvgRenderer>

#include "qr/WholeFile.h"
#include "rtl/Exceptions.h"
#include "vcl/Properties.h"

namespace {
// A logo is a few kilobytes; a picture of some megabytes is no logo, and is refused unread.
constexpr std::size_t kMostPictureBytes = std::size_t{16} << 20;

bool IsPicture(const TPictureData& data) {
  // Wraps the bytes without copying them, so the array must not outlive data.
  const QByteArray bytes =
      QByteArray::fromRawData(data.bytes.data(), static_cast<qsizetype>(data.bytes.size()));
  if (data.svg) return QSvgRenderer(bytes).isValid();
  return !QImage::fromData(bytes).isNull();
}
}  // namespace

const TMetaClass& TReportPicture::StaticClass() {
  static const TMetaClass meta("TReportPicture", &TReportElement::StaticClass(),
                               &CreateComponent<TReportPicture>, [](TMetaClass& m) {
                                 using P = TReportPicture;
                                 m.Property("FileName", props::Text(&P::FileName, &P::SetFileName));
                                 m.Property("FieldName",
                                            props::Text(&P::FieldName, &P::SetFieldName));
                               });
  return meta;
}

bool StaysInFolder(const std::string& relative) {
  if (relative.empty() || relative[0] == '/' || relative[0] == '\\') return false;
  std::size_t from = 0;
  // Compares whole path parts, split at either slash: "img/../a.png" is refused, while "a..b.png"
  // passes. After a trailing slash, from equals the size and the empty last part is still a valid
  // compare; without another separator, end becomes the size and the loop stops.
  while (from <= relative.size()) {
    const std::size_t end = std::min(relative.find_first_of("/\\", from), relative.size());
    if (relative.compare(from, end - from, "..") == 0) return false;
    from = end + 1;
  }
  return true;
}

std::shared_ptr<const TPictureData> PictureOf(std::string bytes) {
  auto data = std::make_shared<TPictureData>();
  // Leading blanks and the bytes of a UTF-8 byte order mark are skipped before the test; empty or
  // all-blank bytes count as not SVG.
  const std::size_t start = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  data->svg = start != std::string::npos &&
              (bytes.compare(start, 4, "<svg") == 0 || bytes.compare(start, 5, "<?xml") == 0);
  // Moved only after the tests above, which still read bytes.
  data->bytes = std::move(bytes);
  return data;
}

std::shared_ptr<const TPictureData> TReportPicture::LoadFile(const std::string& folder) const {
  // With an empty folder the path is the file name alone, with no leading slash that would make it
  // absolute.
  const std::string path = (folder.empty() ? std::string() : folder + "/") + fileName_.ToUtf8();
  const AnsiString named =
      AnsiString::FromUtf8("A imagem " + fileName_.ToUtf8() + " do elemento ") + Name();
  std::shared_ptr<const TPictureData> data;
  // Only the reading is inside the try, so the error thrown below for a file that is no picture
  // isn't wrapped in this message too.
  try {
    data = PictureOf(ReadWholeFile(path, kMostPictureBytes));
  } catch (const Exception& e) {
    throw Exception(named + AnsiString::FromUtf8(" não pôde ser lida: ") + e.Message());
  }
  if (!IsPicture(*data)) {
    throw Exception(named + AnsiString::FromUtf8(" não é uma imagem PNG, JPEG ou SVG."));
  }
  return data;
}

TPagePicture TReportPicture::Placed(double left, double top,
                                    std::shared_ptr<const TPictureData> data) const {
  TPagePicture picture;
  picture.left = left + Left();
  picture.top = top + Top();
  picture.width = Width();
  picture.height = Height();
  picture.alignment = Alignment();
  picture.data = std::move(data);
  return picture;
}

TReportValue TReportPicture::Value(const TReportContext&) const {
  return {};
}
