// The property grid offers every property that the definition format knows for each class of a
// definition, and each value of its lists reads.
#include <gtest/gtest.h>

#include <set>

#include "qr/ReportBands.h"
#include "qr/ReportDefinition.h"
#include "qr/ReportElements.h"
#include "qr/designer/PropertyKinds.h"
#include "rtl/Exceptions.h"
#include "vcl/Reader.h"
#include "vcl/TypeInfo.h"

namespace {
TEST(PropertyKinds, EveryPropertyOfEachClassIsInTheGridAndEveryChoiceReads) {
  const TMetaClass* classes[] = {
      &TReportDefinition::StaticClass(), &TReportBand::StaticClass(),
      &TReportLabel::StaticClass(),      &TReportField::StaticClass(),
      &TReportTotal::StaticClass(),      &TReportParameter::StaticClass(),
      &TReportSystemData::StaticClass()};
  for (const TMetaClass* meta : classes) {
    SCOPED_TRACE(meta->ClassName());
    std::set<std::string> offered;
    for (const TPropertyKind& kind : PropertiesOf(*meta)) {
      EXPECT_TRUE(offered.insert(kind.name).second) << kind.name << " twice";
      EXPECT_NE(meta->FindProperty(kind.name), nullptr) << kind.name;
      const TPropertyInfo* info = meta->FindProperty(kind.name);
      if (!info) continue;
      for (const TChoice& choice : kind.choices) {
        SCOPED_TRACE(choice.name);
        TComponent* object = meta == &TReportDefinition::StaticClass()
                                 ? new TReportDefinition(nullptr)
                                 : meta->Create(nullptr);
        TDfmValue value;
        value.kind = TDfmValue::Kind::Identifier;
        value.text = choice.name;
        TReader reader(*object, "choice");
        EXPECT_NO_THROW(info->set(*object, value, reader));
        EXPECT_EQ(info->get(*object).bytes(), choice.name);
        delete object;
      }
    }
    // Only the component's name (the object's own) and its tag (which changes nothing) are left
    // out.
    for (const std::string& name : meta->PropertyNames()) {
      if (name == "Name" || name == "Tag") continue;
      EXPECT_EQ(offered.count(name), 1u) << name << " is not in the grid";
    }
  }
}
}  // namespace
