// Segment attribute clauses of a new segment and of the changes against the segment as loaded.
#include "model/oracle/TAdmPhysicalAttributes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Edit = std::function<void(TAdmPhysicalAttributes &)>;

struct Case
{
    const char *name;
    Edit base; // the attributes as loaded (CREATE mode when withBase is false)
    bool withBase;
    Edit edit; // applied to a copy of the base
    const char *clause;
};

void none(TAdmPhysicalAttributes &) {}

TEST(OraclePhysicalAttributes, Clauses)
{
    const Case cases[] = {
        {"fresh object in create mode", none, false, none, ""},
        {"fresh object against a fresh base", none, true, none, ""},
        {"buffer pool alone", none, false, [](auto &a) { a.setBufferPool("KEEP"); },
         " STORAGE( BUFFER_POOL KEEP)"},
        {"head and storage in order", none, false,
         [](auto &a) {
             a.setMaxExtents("UNLIMITED");
             a.setInitialExtent("64");
             a.setInitialExtentUnit("K");
             a.setPctFree("10");
         },
         " PCTFREE 10 STORAGE( INITIAL 64 K MAXEXTENTS UNLIMITED)"},
        {"every create clause", none, false,
         [](auto &a) {
             a.setPctFree("10"), a.setPctUsed("40"), a.setIniTrans("2"), a.setMaxTrans("255");
             a.setInitialExtent("1"), a.setNextExtent("2"), a.setNextExtentUnit("M"), a.setMinExtents("1");
             a.setMaxExtents("5"), a.setPctIncrease("0"), a.setBufferPool("RECYCLE"), a.setFreelists("3");
             a.setFreelistGroups("4");
         },
         " PCTFREE 10 PCTUSED 40 INITRANS 2 MAXTRANS 255 STORAGE( INITIAL 1 NEXT 2 M MINEXTENTS 1 MAXEXTENTS 5"
         " PCTINCREASE 0 BUFFER_POOL RECYCLE FREELISTS 3 FREELIST GROUPS 4)"},
        {"a unit without its number", none, false, [](auto &a) { a.setNextExtentUnit("M"); }, ""},
        {"initial and freelist groups never alter", [](auto &a) { a.setInitialExtent("1"); }, true,
         [](auto &a) {
             a.setInitialExtent("2");
             a.setFreelistGroups("3");
         },
         ""},
        {"next changes", [](auto &a) { a.setNextExtent("1"), a.setNextExtentUnit("M"); }, true,
         [](auto &a) { a.setNextExtent("2"); }, " STORAGE( NEXT 2 M)"},
        {"next unit alone changes", [](auto &a) { a.setNextExtent("1"), a.setNextExtentUnit("M"); }, true,
         [](auto &a) { a.setNextExtentUnit("K"); }, " STORAGE( NEXT 1 K)"},
        {"a cleared value writes nothing", [](auto &a) { a.setPctFree("10"); }, true,
         [](auto &a) { a.setPctFree(""); }, ""},
        {"values compare as typed", [](auto &a) { a.setPctFree("10"); }, true,
         [](auto &a) { a.setPctFree("010"); }, " PCTFREE 010"},
        {"back to the default buffer pool", [](auto &a) { a.setBufferPool("KEEP"); }, true,
         [](auto &a) { a.setBufferPool("DEFAULT"); }, " STORAGE( BUFFER_POOL DEFAULT)"},
        {"only changes are written", [](auto &a) { a.setPctFree("10"), a.setMinExtents("1"); }, true,
         [](auto &a) { a.setMinExtents("2"), a.setPctUsed("30"); }, " PCTUSED 30 STORAGE( MINEXTENTS 2)"},
    };
    for (const Case &c : cases) {
        TAdmPhysicalAttributes base;
        c.base(base);
        TAdmPhysicalAttributes edited = base;
        c.edit(edited);
        EXPECT_EQ(edited.sqlWithOriginalPhyAttrs(c.withBase ? &base : nullptr), QString(c.clause)) << c.name;
    }
}

TEST(OraclePhysicalAttributes, BufferPoolIsNeverEmptyAndCopiesAreIndependent)
{
    TAdmPhysicalAttributes source;
    EXPECT_EQ(source.bufferPool(), "DEFAULT");
    source.setBufferPool("");
    EXPECT_EQ(source.bufferPool(), "DEFAULT");
    source.setPctFree("10");
    TAdmPhysicalAttributes copy = source;
    EXPECT_EQ(copy.sqlWithOriginalPhyAttrs(&source), "");
    copy.setPctFree("20");
    EXPECT_EQ(source.pctFree(), "10");
}

} // namespace
