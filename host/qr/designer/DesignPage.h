#pragma once
// The page as the designer shows it: the bands of a definition stacked down the page in the order
// they print, each at its height, the page footer at the foot of the page, and the texts of their
// elements placed and drawn as the layout places and draws them, with what each element stands for
// in place of a value.
#include <QRectF>
#include <map>
#include <string>
#include <vector>

#include "qr/ReportPages.h"

class TReportBand;
class TReportDefinition;
class TReportElement;

struct TDesignedBand {
  const TReportBand* band;
  QRectF box;  // in the page's points: across the page between the margins
};

struct TDesignPage {
  double width = 0, height = 0;  // at least the page's, taller when the bands need more
  double margin = 0;
  std::vector<TDesignedBand> bands;
  TReportPage page;  // the texts and rules the bands print

  // The band under a point of the page; null in the margins and below the last band.
  const TDesignedBand* BandAt(const QPointF& point) const;
  const TDesignedBand* Placed(const TReportBand* band) const;
  // An element's box on the page.
  QRectF BoxOf(const TReportElement& element) const;
};

// The points that each chart drew first in a try-out, by the chart's name.
using TTriedCharts = std::map<std::string, std::vector<TChartPoint>>;
TTriedCharts TriedCharts(const TReportPages& pages);

// A chart is drawn with the points it drew in the try-out, none before one.
TDesignPage DesignPage(const TReportDefinition& definition, const TTriedCharts& tried = {});
// What an element shows in the designer: a label its caption, a field its name in brackets...
AnsiString DesignText(const TReportElement& element, const TReportDefinition& definition);
// A band's name as the designer shows it: its kind, and a group's field.
AnsiString BandCaption(const TReportBand& band);
