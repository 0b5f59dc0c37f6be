/*
 * Describes the class once, on first call, with its one property, DataSet, read and set through
 * the accessors.
 */
#include "db/DataSource.h"

#include "db/DataSet.h"
#include "vcl/Properties.h"

const TMetaClass& TDataSource::StaticClass() {
  static const TMetaClass meta(
      "TDataSource", &TComponent::StaticClass(), &CreateComponent<TDataSource>, [](TMetaClass& m) {
        m.Property("DataSet", props::Ref(&TDataSource::DataSet, &TDataSource::SetDataSet));
      });
  return meta;
}
