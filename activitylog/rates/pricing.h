#pragma once
// Which rate prices which line of the usage/billing report, and the amounts.
//
// The name summary prices a code's hours by the code's own row, else by the last "**"
// row. The identification summary does the same without an identification filter; with
// one, by the first row whose filter matches the run's filter, else by the last
// "**************" row. A product of exactly zero falls through to the wildcard rate.
#include <string_view>

#include "activitylog/id_filter.h"
#include "activitylog/rates/decimal.h"
#include "activitylog/reports/code_line_rates.h"
#include "activitylog/reports/id_summary.h"
#include "activitylog/reports/name_summary.h"
#include "framework/files/code_names.h"
#include "framework/files/rate_table.h"

namespace vk::activitylog {

// The rate a code's name carries (0 for codes without a stored rate: "W", "X", the sub
// codes of "Y" and "Z", and anything that is not a code).
Thousandths code_rate(const CodeNames& names, char main_code, int sub_code);

// The rate of the first row whose filter matches the run's filter word in the run's match
// mode, the row's filter standing where an identification would: 0 when none does.
Thousandths filter_rate(const RateTable& table, const IdFilter& filter);

// How a run's identification summary is priced: by code, or by the filter's rate.
struct IdPricing {
    bool filter_active = false;
    Thousandths filter_rate = 0;
};
IdPricing id_pricing(const RateTable& table, const IdFilter& filter);

// The rounded amount of a name summary line of code (main_code, sub_code).
Thousandths name_line_amount(const CodeNames& names, char main_code, int sub_code,
                             Thousandths hours);
// The rate an identification summary code line of these hours is priced by.
Thousandths id_line_rate(const CodeNames& names, const IdPricing& pricing, char main_code,
                         int sub_code, Thousandths hours);
// The rounded amount of an identification summary code line.
Thousandths id_line_amount(const CodeNames& names, const IdPricing& pricing, char main_code,
                           int sub_code, Thousandths hours);

// The rate each code line of an identification summary is priced by (CodeLineRates).
CodeLineRates code_line_rates(const CodeNames& names, const IdPricing& pricing);

// What a usage/billing run hands to its two summaries: the name summary priced by code,
// the identification summary by code or by the run's filter. The name summary's keeps a
// reference to the names, which must outlive it; the identification summary's keeps its
// own table of the rates.
CodePricing name_summary_pricing(const CodeNames& names);
CodeLinePricing id_summary_pricing(const CodeNames& names, const IdPricing& pricing);

}  // namespace vk::activitylog
