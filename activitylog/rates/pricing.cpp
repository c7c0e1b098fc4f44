/*
 * Picks the rate for a summary line and multiplies it by the hours. The name summary goes by code;
 * the identification summary goes by the filter's rate when a filter is active, else by code, and
 * both fall back to a wildcard. For the identification summary, id_pricing settles the filter's
 * rate once per run, and code_line_rates then tabulates the rate of each code, so that pricing a
 * line is a lookup and a product.
 */
#include "activitylog/rates/pricing.h"

namespace vk::activitylog {

namespace {

// The first rate, or the wildcard rate when the product of the hours and the first rate
// is exactly zero.
Thousandths applied(Thousandths hours, Thousandths rate, Thousandths wildcard) {
    // A rate of 0 means "no rate" here: a code or filter stored at 0.000 is charged at the
    // wildcard rate, not free of charge.
    return product_is_zero(hours, rate) ? wildcard : rate;
}

Thousandths priced(Thousandths hours, Thousandths rate, Thousandths wildcard) {
    return amount_of(hours, applied(hours, rate, wildcard));
}

}  // namespace

Thousandths code_rate(const CodeNames& names, char main_code, int sub_code) {
    if (main_code < 'A' || main_code > 'Z' || sub_code < 0 || sub_code > 8) return 0;
    return names
        .rates[static_cast<std::size_t>(main_code - 'A')][static_cast<std::size_t>(sub_code)];
}

Thousandths filter_rate(const RateTable& table, const IdFilter& filter) {
    for (int i = 0; i < table.count; ++i) {
        const std::string& row = table.rows[static_cast<std::size_t>(i)];
        // Row order decides: the search ends at the first match even when its rate is 0, and the
        // wildcard then applies, not a later matching row.
        if (id_matches_word(filter, row_filter(row))) return rate_value(row_rate(row));
    }
    return 0;
}

IdPricing id_pricing(const RateTable& table, const IdFilter& filter) {
    IdPricing p;
    p.filter_active = filter.active;
    // With no matching row this is 0, which makes id_line_rate take the wildcard filter rate; the
    // code rates stay out of use while a filter is active.
    if (filter.active) p.filter_rate = filter_rate(table, filter);
    return p;
}

Thousandths name_line_amount(const CodeNames& names, char main_code, int sub_code,
                             Thousandths hours) {
    return priced(hours, code_rate(names, main_code, sub_code), names.wildcard_code_rate);
}

Thousandths id_line_rate(const CodeNames& names, const IdPricing& pricing, char main_code,
                         int sub_code, Thousandths hours) {
    if (pricing.filter_active) {
        return applied(hours, pricing.filter_rate, names.wildcard_filter_rate);
    }
    return applied(hours, code_rate(names, main_code, sub_code), names.wildcard_code_rate);
}

Thousandths id_line_amount(const CodeNames& names, const IdPricing& pricing, char main_code,
                           int sub_code, Thousandths hours) {
    return amount_of(hours, id_line_rate(names, pricing, main_code, sub_code, hours));
}

CodePricing name_summary_pricing(const CodeNames& names) {
    return [&names](char main_code, int sub_code, Thousandths hours) {
        return name_line_amount(names, main_code, sub_code, hours);
    };
}

CodeLineRates code_line_rates(const CodeNames& names, const IdPricing& pricing) {
    // Hours of 1 stand for any hours but zero, which price to zero by any rate.
    CodeLineRates rates;
    for (int m = 0; m < kMainCodes; ++m) {
        for (int s = 0; s < kSubCodes; ++s) {
            const char main_code = static_cast<char>('A' + m);
            rates.by_code[code_number(main_code, static_cast<char>('0' + s))] =
                id_line_rate(names, pricing, main_code, s, 1);
        }
    }
    // The blank and -1 fail the range check in code_rate, so a line without a proper code gets the
    // wildcard code rate, or the filter's pricing when one is active.
    rates.other = id_line_rate(names, pricing, ' ', -1, 1);
    return rates;
}

CodeLinePricing id_summary_pricing(const CodeNames& names, const IdPricing& pricing) {
    // One line priced per code line of the summary: the rates are looked up, not searched.
    return [rates = code_line_rates(names, pricing)](const std::string& code, Thousandths hours) {
        // Blanks stand in for missing characters, so a code shorter than two characters is not
        // read past its end.
        const char main_code = code.empty() ? ' ' : code[0];
        const char sub_code = code.size() < 2 ? ' ' : code[1];
        return amount_of(hours, rates.of(main_code, sub_code));
    };
}

}  // namespace vk::activitylog
