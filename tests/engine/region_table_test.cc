#include "engine/region_table.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

namespace zelvo {
namespace {

// The first and the last id of every row of the region table.
TEST(RegionTableTest, EveryRowStartsAndEndsRight) {
  const std::tuple<int, const char16_t*, int, const char16_t*> rows[] = {
      {1, u"AFG", 10, u"ARG"},    {11, u"ARM", 20, u"BLR"},   {21, u"BEL", 30, u"BRA"},
      {31, u"IOT", 40, u"CYM"},   {41, u"CAF", 50, u"COM"},   {51, u"COG", 60, u"DNK"},
      {61, u"DJI", 70, u"EST"},   {71, u"ETH", 80, u"GAB"},   {81, u"GMB", 90, u"GUM"},
      {91, u"GTM", 100, u"IOT"},  {101, u"IDN", 110, u"KAZ"}, {111, u"KEN", 120, u"LSO"},
      {121, u"LBR", 130, u"MDV"}, {131, u"MLI", 140, u"MDA"}, {141, u"MCO", 150, u"ANT"},
      {151, u"NLD", 160, u"NOR"}, {161, u"OMN", 170, u"POL"}, {171, u"PRT", 180, u"LCA"},
      {181, u"SPM", 190, u"SGP"}, {191, u"SVK", 200, u"SUR"}, {201, u"SJM", 210, u"TGO"},
      {211, u"TKL", 220, u"UKR"}, {221, u"ARE", 230, u"VNM"}, {231, u"VGB", 240, u"PSE"},
      {241, u"SPB", 248, u"SMR"},
  };
  for (const auto& [first, first_code, last, last_code] : rows) {
    EXPECT_EQ(RegionCode(first), first_code) << first;
    EXPECT_EQ(RegionCode(last), last_code) << last;
  }
  const std::pair<int, const char16_t*> doubles[] = {
      {4, u"ASM"},   {183, u"ASM"}, {52, u"COG"},  {68, u"GNQ"},  {92, u"GNQ"},  {77, u"---"},
      {174, u"---"}, {184, u"---"}, {239, u"---"}, {242, u"---"}, {175, u"ROM"},
  };
  for (const auto& [id, code] : doubles) EXPECT_EQ(RegionCode(id), code) << id;
  EXPECT_EQ(RegionCode(0), u"");
}

}  // namespace
}  // namespace zelvo
