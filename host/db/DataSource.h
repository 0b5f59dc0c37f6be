#pragma once
// The link between a dataset and what shows it: grids, pick lists, search buttons.
#include "vcl/Classes.h"

class TDataSet;

class TDataSource : public TComponent {
  VCL_DECLARE_CLASS(TDataSource)
 public:
  explicit TDataSource(TComponent* owner) : TComponent(owner) {}
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }

 private:
  TDataSet* dataSet_ = nullptr;
};
