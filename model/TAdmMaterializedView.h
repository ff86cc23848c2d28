#pragma once

// A materialized view: a view base (holder schema, connection, defining query) that keeps its rows.
// Every concrete kind renders its own DDL; the Oracle one (TAdmMaterializedView_oracle) does the work.

#include "model/TAdmView.h"

class TAdmMaterializedView : public TAdmViewBase, public TAdmObjectDDL
{
public:
    int entityTypeId() const override { return 56; }
};
