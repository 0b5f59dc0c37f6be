#pragma once
// The report designer dialog of the base report screens: it runs the chosen report and, before it
// takes the values of the report query's parameters, lets the screen write them.
#include "vcl/Classes.h"

class TParams;

using TBeforeGetQueryParamsEvent = std::function<void(TParams* Params, bool& Flag)>;

class TReportDesignerDialog : public TComponent {
  VCL_DECLARE_CLASS(TReportDesignerDialog)
 public:
  explicit TReportDesignerDialog(TComponent* owner) : TComponent(owner) {}
  TBeforeGetQueryParamsEvent BeforeGetQueryParams;
};
