/*
 * Keeps one process-wide map from a bitmap's bytes and image count to its finished icon. A request
 * decodes the bitmap only when the map has no entry for that pair, and the map is emptied as the
 * toolkit shuts down.
 */
#include "vcl/GlyphStore.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <map>
#include <utility>

namespace {
using TGlyphKey = std::pair<std::string, int>;

std::map<TGlyphKey, TGlyph>& Store() {
  static std::map<TGlyphKey, TGlyph> store;
  return store;
}

// Pixmaps must go before the toolkit does.
void ClearStore() {
  Store().clear();
}
}  // namespace

TGlyph SharedGlyph(const std::string& bitmap, int count) {
  auto& store = Store();
  TGlyphKey key(bitmap, count < 1 ? 1 : count);
  auto found = store.find(key);
  if (found != store.end()) return found->second;
  const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bitmap.data()),
                                        static_cast<int>(bitmap.size()), "BMP");
  // Not stored, so the same unreadable bytes are tried again at the next request.
  if (image.isNull()) return {};
  // A 32 by 16 bitmap with a count of 2 gives 16 by 16 images, at x 0 and 16.
  const int each = image.width() / key.second;
  TGlyph glyph{QIcon(), QSize(each, image.height())};
  glyph.icon.addPixmap(QPixmap::fromImage(image.copy(0, 0, each, image.height())), QIcon::Normal);
  if (key.second > 1) {
    glyph.icon.addPixmap(QPixmap::fromImage(image.copy(each, 0, each, image.height())),
                         QIcon::Disabled);
  }
  if (store.empty()) qAddPostRoutine(ClearStore);
  return store.emplace(std::move(key), glyph).first->second;
}

std::size_t SharedGlyphCount() {
  return Store().size();
}
