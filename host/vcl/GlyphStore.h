#pragma once
// The icons that definitions' bitmaps show, made once for each distinct bitmap and shared by every
// control that shows it: the style caches its drawings of an icon by the icon's pixmaps, so an
// icon made afresh for each control would leave new drawings in the cache with every window opened.
#include <QIcon>
#include <QSize>
#include <cstddef>
#include <string>

struct TGlyph {
  QIcon icon;  // null when the bytes hold no image the toolkit reads
  QSize size;  // of one image
};

// The icon of a bitmap file's bytes that hold `count` images side by side: the first shows the
// normal state, the second the disabled one.
TGlyph SharedGlyph(const std::string& bitmap, int count);
// How many icons the store holds.
std::size_t SharedGlyphCount();
