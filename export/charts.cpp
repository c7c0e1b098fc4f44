/*
 * Turns the collected totals into three panels, one below the other on a single cairo surface.
 * draw_charts builds the bar lists first and adds up the panel heights, because a surface needs
 * its size before anything is drawn. Each panel takes the y of its upper edge and returns that of
 * its lower edge from the same height functions, so picture and drawing agree. MonthHours has to
 * be filled, pair by pair, before the drawing starts. Hours stay Thousandths while they are summed
 * and become floating point only for positions. Cairo keeps its first error, so the status is
 * looked at after the drawing and not at each call.
 */
#include "export/charts.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "activitylog/reports/name_summary.h"
#include "framework/files/log_line.h"
#include "framework/text.h"
#include "platform/cp437.h"

namespace vk::logexport {

using namespace vk::activitylog;

namespace {

// Lengths are in the surface's own units: pixels in a PNG, points in a PDF.
constexpr double kWidth = 1100;
constexpr double kMargin = 30;
constexpr double kLabelWidth = 330;  // the names left of the horizontal bars
constexpr double kRowHeight = 22;
constexpr double kPanelHead = 46;
constexpr double kAxisSpace = 44;
constexpr double kMonthPlotHeight = 320;
constexpr double kLegendRow = 20;
// The title of the identification panel in draw() spells this number out, so the two change
// together.
constexpr std::size_t kLargestIdentifications = 20;
// More activity codes than this are shown by main activity, which keeps the chart legible.
constexpr std::size_t kMostActivityBars = 30;
const char* const kFont = "DejaVu Sans";

struct Rgb {
    double r, g, b;
};
// One colour per main activity, distinct side by side.
constexpr std::array<Rgb, kMainCodes> kPalette = {{
    {0.122, 0.467, 0.706}, {1.000, 0.498, 0.055}, {0.173, 0.627, 0.173}, {0.839, 0.153, 0.157},
    {0.580, 0.404, 0.741}, {0.549, 0.337, 0.294}, {0.890, 0.467, 0.761}, {0.498, 0.498, 0.498},
    {0.737, 0.741, 0.133}, {0.090, 0.745, 0.812}, {0.682, 0.780, 0.910}, {1.000, 0.733, 0.471},
    {0.596, 0.875, 0.541}, {1.000, 0.596, 0.588}, {0.773, 0.690, 0.835}, {0.769, 0.612, 0.580},
    {0.969, 0.714, 0.824}, {0.780, 0.780, 0.780}, {0.859, 0.859, 0.553}, {0.620, 0.855, 0.898},
    {0.400, 0.400, 0.800}, {0.800, 0.400, 0.200}, {0.300, 0.600, 0.500}, {0.600, 0.200, 0.500},
    {0.450, 0.450, 0.200}, {0.200, 0.300, 0.400},
}};
constexpr Rgb kBarColour = {0.122, 0.467, 0.706};

// For positions and axis ranges only, 1500 giving 1.5; the printed figures come from hours_label,
// which works on the Thousandths themselves.
double hours_of(Thousandths t) {
    return static_cast<double>(t) / 1000.0;
}

std::string hours_label(Thousandths t) {
    return decimal_text(t, 3) + " h";
}

void colour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void font(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Measures in the font selected at the moment, so font() has to be called before this and before
// fitted() or an aligned text_at(). The advance is used, not the inked width, so spaces count too.
double text_width(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

enum class Align { kLeft, kRight, kCentre };
// y is the baseline of the text. x is its left end, right end or middle, depending on align.
void text_at(cairo_t* cr, double x, double y, const std::string& text, Align align = Align::kLeft) {
    double w = align == Align::kLeft ? 0 : text_width(cr, text);
    if (align == Align::kCentre) w /= 2;
    cairo_move_to(cr, x - w, y);
    cairo_show_text(cr, text.c_str());
}

// A label cut to fit a width, with "…" where it was cut.
std::string fitted(cairo_t* cr, std::string text, double width) {
    if (text_width(cr, text) <= width) return text;
    // The "…" is measured along with what is left, so the result fits including it. If the width
    // is too small even for that, the text runs empty and "…" alone is returned.
    while (!text.empty() && text_width(cr, text + "…") > width) {
        // One whole UTF-8 character off the end: its continuation bytes, then its first.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        // Takes off the first byte of a multi-byte character, or a whole ASCII character, for
        // which the loop above removes nothing.
        if (!text.empty()) text.pop_back();
    }
    return text + "…";
}

// Ticks of an axis from lo to hi (lo <= 0 <= hi): a step of 1, 2 or 5 times a power of
// ten giving about six intervals.
struct Scale {
    // lo and hi are whole multiples of step, so the ticks start and end on the edges of the plot.
    double lo, hi, step;
};
// For hours from -30 to 100, raw is 21.67 and power 10; steps 10 and 20 are too small, so 50 is
// taken and the axis runs from -50 to 100. Zero is always inside the range, since bars are drawn
// from it.
Scale scale_of(double lo, double hi) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    // With no hours on either side the range would be empty, and both the logarithm here and the
    // callers' division by hi - lo need it above zero.
    if (hi - lo <= 0) hi = 1;
    const double raw = (hi - lo) / 6;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    // raw lies between power and ten times power, so the factor 10 is the last resort that closes
    // the search.
    for (const double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * power;
        if (step >= raw) break;
    }
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

// Shows just the decimals the step needs: none from 1 upwards, one for 0.2, two for 0.05.
std::string tick_label(double v, double step) {
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// An empty panel keeps the height of one row, which holds the "no pairs" message. The figure
// serves both the size of the surface and the return value of draw_bar_panel.
double bar_panel_height(std::size_t bars) {
    return kPanelHead + static_cast<double>(std::max<std::size_t>(bars, 1)) * kRowHeight +
           kAxisSpace;
}

// A straight line one unit wide: the grid (light) and the zero line (dark) of a plot.
void rule(cairo_t* cr, const Rgb& c, double x0, double y0, double x1, double y1) {
    colour(cr, c);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}
constexpr Rgb kGridColour = {0.85, 0.85, 0.85};
constexpr Rgb kZeroColour = {0.2, 0.2, 0.2};

void panel_title(cairo_t* cr, double top, const std::string& title) {
    colour(cr, {0.1, 0.1, 0.1});
    font(cr, 17, true);
    text_at(cr, kMargin, top + 24, title);
}

// Stands where the label of the first bar would be; both kinds of panel use it when they have no
// data.
void no_pairs(cairo_t* cr, double top) {
    font(cr, 13);
    colour(cr, {0.4, 0.4, 0.4});
    text_at(cr, kMargin + kLabelWidth, top + kPanelHead + 15, "no pairs in the selection");
}

// Horizontal bars, one row each, labelled on the left, the hours at the bar's end.
double draw_bar_panel(cairo_t* cr, double top, const std::string& title,
                      const std::vector<Bar>& bars) {
    panel_title(cr, top, title);
    const double plot_x = kMargin + kLabelWidth;
    // The 90 units on the right are kept free for the hours printed after the longest bar. The
    // plot therefore runs from x 360 to 980.
    const double plot_w = kWidth - plot_x - kMargin - 90;
    const double plot_top = top + kPanelHead;
    const double plot_h = static_cast<double>(std::max<std::size_t>(bars.size(), 1)) * kRowHeight;
    if (bars.empty()) {
        no_pairs(cr, top);
        return top + bar_panel_height(0);
    }
    // Starting from zero keeps the zero line on the axis; lo only moves when a bar has negative
    // hours.
    double lo = 0, hi = 0;
    for (const Bar& b : bars) {
        lo = std::min(lo, hours_of(b.hours));
        hi = std::max(hi, hours_of(b.hours));
    }
    const Scale s = scale_of(lo, hi);
    // Maps s.lo to the left edge and s.hi to the right edge: on an axis from 0 to 100, 50 hours
    // lie at 360 + 0.5 * 620 = 670.
    const auto x_of = [&](double v) { return plot_x + (v - s.lo) / (s.hi - s.lo) * plot_w; };

    // Grid and tick labels.
    font(cr, 11);
    // v gathers rounding errors as steps are added; the half step of slack keeps the last tick
    // from being lost to them.
    for (double v = s.lo; v <= s.hi + s.step / 2; v += s.step) {
        const double x = x_of(v);
        rule(cr, kGridColour, x, plot_top, x, plot_top + plot_h);
        colour(cr, {0.3, 0.3, 0.3});
        text_at(cr, x, plot_top + plot_h + 16, tick_label(v, s.step), Align::kCentre);
    }
    colour(cr, {0.2, 0.2, 0.2});
    font(cr, 12);
    text_at(cr, plot_x + plot_w / 2, plot_top + plot_h + 36, "hours", Align::kCentre);

    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& b = bars[i];
        const double y = plot_top + static_cast<double>(i) * kRowHeight;
        // A bar reaches from the zero position to its hours, leftwards when they are negative,
        // hence the minimum and the absolute width below.
        const double x0 = x_of(0), x1 = x_of(hours_of(b.hours));
        colour(cr, kBarColour);
        cairo_rectangle(cr, std::min(x0, x1), y + 3, std::abs(x1 - x0), kRowHeight - 6);
        cairo_fill(cr);
        colour(cr, {0.1, 0.1, 0.1});
        font(cr, 12);
        text_at(cr, plot_x - 8, y + 15, fitted(cr, b.label, kLabelWidth - 12), Align::kRight);
        font(cr, 11);
        // Placed after the right end of the bar, which for negative hours is the zero line, so the
        // figure does not run into the bar.
        text_at(cr, std::max(x0, x1) + 5, y + 15, hours_label(b.hours));
    }
    // The zero line.
    rule(cr, kZeroColour, x_of(0), plot_top, x_of(0), plot_top + plot_h);
    return top + bar_panel_height(bars.size());
}

// Main codes in order that have hours other than zero in at least one month. Months are tested
// singly, so a code with +2 in one and -2 in another still counts. The legend and its height both
// rely on this list.
std::vector<int> mains_used(const MonthHours& months) {
    std::vector<int> used;
    for (int m = 0; m < kMainCodes; ++m) {
        for (const auto& [month, hours] : months.months()) {
            if (hours[static_cast<std::size_t>(m)] != 0) {
                used.push_back(m);
                break;
            }
        }
    }
    return used;
}

constexpr int kLegendColumns = 3;

// The legend rows are rounded up: 7 main codes in 3 columns give (7 + 2) / 3 = 3 rows. Without
// months the height is that of an empty bar panel, as the early return of draw_month_panel
// expects.
double month_panel_height(const MonthHours& months) {
    if (months.months().empty()) return bar_panel_height(0);
    const auto rows = (mains_used(months).size() + kLegendColumns - 1) / kLegendColumns;
    return kPanelHead + kMonthPlotHeight + 70 + static_cast<double>(rows) * kLegendRow + 10;
}

// The name is taken from the line of sub code 0 and converted to UTF-8, which cairo needs for
// text. A main code without a name is shown by its letter alone.
std::string main_name(const CodeNames& names, int main) {
    const std::string name = cp437_to_utf8(rtrim(line_name(names, main, 0)));
    const std::string code(1, static_cast<char>('A' + main));
    return name.empty() ? code : code + "  " + name;
}

// Vertical bars, one a month, stacked by main activity (hours below zero stack down).
double draw_month_panel(cairo_t* cr, double top, const MonthHours& months, const CodeNames& names) {
    panel_title(cr, top, "Hours per month, by main activity");
    const double plot_x = kMargin + 60;
    const double plot_w = kWidth - plot_x - kMargin;
    const double plot_top = top + kPanelHead;
    const double plot_h = kMonthPlotHeight;
    const auto& data = months.months();
    if (data.empty()) {
        no_pairs(cr, top);
        return top + month_panel_height(months);
    }
    // Hours above and below zero are summed apart because they stack in opposite directions. A
    // month with +10 and -4 needs room from -4 to 10, not just for its net 6.
    double lo = 0, hi = 0;
    for (const auto& [month, hours] : data) {
        double up = 0, down = 0;
        for (const Thousandths h : hours) (h > 0 ? up : down) += hours_of(h);
        hi = std::max(hi, up);
        lo = std::min(lo, down);
    }
    const Scale s = scale_of(lo, hi);
    // Cairo's y grows downwards, so the highest value maps to the top of the plot.
    const auto y_of = [&](double v) { return plot_top + (s.hi - v) / (s.hi - s.lo) * plot_h; };

    font(cr, 11);
    for (double v = s.lo; v <= s.hi + s.step / 2; v += s.step) {
        const double y = y_of(v);
        rule(cr, kGridColour, plot_x, y, plot_x + plot_w, y);
        colour(cr, {0.3, 0.3, 0.3});
        text_at(cr, plot_x - 6, y + 4, tick_label(v, s.step), Align::kRight);
    }
    // The rotation is confined between save and restore, otherwise everything drawn later would be
    // turned too. The text runs upwards, so it starts half its width below the middle of the plot.
    cairo_save(cr);
    colour(cr, {0.2, 0.2, 0.2});
    font(cr, 12);
    cairo_move_to(cr, kMargin + 12, plot_top + plot_h / 2 + text_width(cr, "hours") / 2);
    cairo_rotate(cr, -M_PI / 2);
    cairo_show_text(cr, "hours");
    cairo_restore(cr);

    // Every month gets an equal slot of the 980 units. A single month would get a very wide bar,
    // so the width stops at 60. With 24 months a slot is 40.8 wide, and 58 / 40.8 rounded up
    // labels every second month.
    const double slot = plot_w / static_cast<double>(data.size());
    const double bar_w = std::min(slot * 0.7, 60.0);
    // Month labels: every one when they fit, else every n-th.
    const std::size_t label_every =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(58.0 / slot)));
    std::size_t i = 0;
    for (const auto& [month, hours] : data) {
        const double cx = plot_x + (static_cast<double>(i) + 0.5) * slot;
        double up = 0, down = 0;
        for (int m = 0; m < kMainCodes; ++m) {
            const double h = hours_of(hours[static_cast<std::size_t>(m)]);
            if (h == 0) continue;
            // A reference to the running end of the stack on this side of zero: adding h to it
            // below makes the next segment start where this one stopped.
            double& base = h > 0 ? up : down;
            const double y0 = y_of(base), y1 = y_of(base + h);
            colour(cr, kPalette[static_cast<std::size_t>(m)]);
            cairo_rectangle(cr, cx - bar_w / 2, std::min(y0, y1), bar_w, std::abs(y1 - y0));
            cairo_fill(cr);
            base += h;
        }
        if (i % label_every == 0) {
            colour(cr, {0.2, 0.2, 0.2});
            font(cr, 11);
            text_at(cr, cx, plot_top + plot_h + 16, month, Align::kCentre);
        }
        ++i;
    }
    // Drawn after the bars, so that they do not cover it.
    rule(cr, kZeroColour, plot_x, y_of(0), plot_x + plot_w, y_of(0));
    font(cr, 12);
    text_at(cr, plot_x + plot_w / 2, plot_top + plot_h + 36, "month (of the pair's start)",
            Align::kCentre);

    // The legend: a swatch and the main activity's name for every one in the chart.
    const std::vector<int> used = mains_used(months);
    // Starts below the axis caption; month_panel_height has to leave room for this offset and the
    // rows.
    const double legend_top = plot_top + plot_h + 56;
    const double column_w = (kWidth - 2 * kMargin) / kLegendColumns;
    font(cr, 12);
    for (std::size_t k = 0; k < used.size(); ++k) {
        // Entries fill a row before starting the next: k = 4 falls in the second column of the
        // second row.
        const double x = kMargin + static_cast<double>(k % kLegendColumns) * column_w;
        const double y = legend_top + static_cast<double>(k / kLegendColumns) * kLegendRow;
        colour(cr, kPalette[static_cast<std::size_t>(used[k])]);
        cairo_rectangle(cr, x, y, 14, 14);
        cairo_fill(cr);
        colour(cr, {0.1, 0.1, 0.1});
        text_at(cr, x + 20, y + 12, fitted(cr, main_name(names, used[k]), column_w - 28));
    }
    return top + month_panel_height(months);
}

// Counts codes by their pairs, not their hours, so a code whose hours come to zero is included.
// The panel title and activity_bars both compare this count with kMostActivityBars, which keeps
// title and bars in step.
std::size_t codes_used(const UsageTotals& totals) {
    std::size_t n = 0;
    for (int m = 0; m < kMainCodes; ++m) {
        for (int s = 0; s < kSubCodes; ++s) n += totals.at(m, s).pairs > 0;
    }
    return n;
}

// The start at 80 and the gaps of 10 are repeated in the height sum of draw_charts; a change here
// has to be made there as well, or the last panel is cut off or followed by empty space.
void draw(cairo_t* cr, const ChartInput& in, const std::vector<Bar>& activities,
          const std::vector<Bar>& people) {
    // Paints the ground white first, since a new RGB24 image is black.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    colour(cr, {0.05, 0.05, 0.05});
    font(cr, 22, true);
    text_at(cr, kMargin, 40, "VANTORIK activity log: hours of use");
    font(cr, 13);
    colour(cr, {0.3, 0.3, 0.3});
    text_at(cr, kMargin, 62, "Selection: " + in.subtitle);
    double y = 80;
    y = draw_bar_panel(cr, y,
                       codes_used(*in.totals) > kMostActivityBars
                           ? "Hours per main activity (" + std::to_string(codes_used(*in.totals)) +
                                 " activity codes used)"
                           : std::string("Hours per activity"),
                       activities);
    y = draw_bar_panel(cr, y + 10, "Hours per identification (the 20 largest, and others)", people);
    draw_month_panel(cr, y + 10, *in.months, *in.names);
}

void check(cairo_status_t status, const std::filesystem::path& file) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw ChartError(file.string() +
                         ": cannot draw the chart: " + cairo_status_to_string(status));
    }
}

}  // namespace

// The year leads the key, so the map's text order is the order of time. key_ is a member to reuse
// its storage from pair to pair. The activity line must reach at least to the year, as the column
// offsets are not checked here.
void MonthHours::add(const Pair& pair) {
    // "YYYY-MM" of the activity line: columns 9-12 and 3-4.
    key_.assign(pair.activity, 8, 4);
    key_ += '-';
    key_.append(pair.activity, 2, 2);
    auto it = months_.find(key_);
    // A new month starts with zero hours for each main code.
    if (it == months_.end()) it = months_.emplace(key_, decltype(it->second){}).first;
    const auto main = pair.activity[0] - 'A';
    // A first character outside the main codes adds no hours, though its month has been entered
    // and takes a slot in the chart.
    if (main >= 0 && main < kMainCodes) it->second[static_cast<std::size_t>(main)] += pair.hours;
}

std::vector<Bar> activity_bars(const UsageTotals& totals, const CodeNames& names) {
    std::vector<Bar> bars;
    if (codes_used(totals) > kMostActivityBars) {
        for (int m = 0; m < kMainCodes; ++m) {
            Bar b{main_name(names, m), 0};
            bool used = false;
            for (int s = 0; s < kSubCodes; ++s) {
                // Use is judged by pairs, so a main activity with zero hours in total still gets
                // its bar.
                used = used || totals.at(m, s).pairs > 0;
                b.hours += totals.at(m, s).hours;
            }
            if (used) bars.push_back(b);
        }
        return bars;
    }
    for (int m = 0; m < kMainCodes; ++m) {
        for (int s = 0; s < kSubCodes; ++s) {
            const CodeUsage& u = totals.at(m, s);
            if (u.pairs == 0) continue;
            // Builds the two-character code, m = 2 and s = 3 giving "C3"; this works while a sub
            // code is a single digit.
            const char code[3] = {static_cast<char>('A' + m), static_cast<char>('0' + s), 0};
            const std::string name = activity_text(names, code[0], s);
            bars.push_back(
                {name.empty() ? std::string(code) : std::string(code) + "  " + name, u.hours});
        }
    }
    return bars;
}

std::vector<Bar> identification_bars(const PeopleTotals& people) {
    std::vector<Bar> all;
    for (const PeopleTotals::Row& row : people.rows()) {
        // Rows come ordered by identification: one bar gathers an identification's codes.
        if (all.empty() || all.back().label != row.identification) {
            all.push_back({row.identification, 0});
        }
        all.back().hours += row.usage.hours;
    }
    // Labels are made readable only now, because the gathering above compares them with the
    // identification as the rows hold it.
    for (Bar& b : all) {
        const std::string text = identification_text(b.label);
        b.label = text.empty() ? "(none)" : text;
    }
    // A stable sort leaves identifications with equal hours in their own order, so repeated
    // exports look alike.
    std::stable_sort(all.begin(), all.end(),
                     [](const Bar& a, const Bar& b) { return a.hours > b.hours; });
    // With 21 identifications all are shown, as "others (1)" would take up the same row. With 22
    // there are 20 bars and "others (2)", which stays last however many hours it gathers.
    if (all.size() <= kLargestIdentifications + 1) return all;
    Bar others{"others (" + std::to_string(all.size() - kLargestIdentifications) + ")", 0};
    for (std::size_t i = kLargestIdentifications; i < all.size(); ++i) others.hours += all[i].hours;
    all.resize(kLargestIdentifications);
    all.push_back(others);
    return all;
}

// The type is taken from extension and not from file, so the caller can draw into a file of
// another name. The pointers in the input must all be set.
void draw_charts(const ChartInput& in, const std::filesystem::path& file,
                 const std::string& extension) {
    const std::vector<Bar> activities = activity_bars(*in.totals, *in.names);
    const std::vector<Bar> people = identification_bars(*in.people);
    // Mirrors the steps of draw(): the heading, the three panels with their gaps, and a margin at
    // the bottom.
    const double height = 80 + bar_panel_height(activities.size()) + 10 +
                          bar_panel_height(people.size()) + 10 + month_panel_height(*in.months) +
                          kMargin;
    cairo_surface_t* surface = nullptr;
    if (extension == ".svg") {
        surface = cairo_svg_surface_create(file.c_str(), kWidth, height);
    } else if (extension == ".pdf") {
        surface = cairo_pdf_surface_create(file.c_str(), kWidth, height);
    } else {
        // An image needs whole pixels; the height is rounded up so the lower edge is not lost.
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                             static_cast<int>(std::ceil(height)));
    }
    // Cairo returns a surface in an error state, not a null pointer, when it cannot make one.
    if (const cairo_status_t made = cairo_surface_status(surface); made != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        check(made, file);
    }
    cairo_t* cr = cairo_create(surface);
    draw(cr, in, activities, people);
    // Read before the context is destroyed; it holds the first error of all the drawing calls.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_status_t written = CAIRO_STATUS_SUCCESS;
    if (extension == ".png") {
        written = cairo_surface_write_to_png(surface, file.c_str());
    } else {
        // SVG and PDF output is completed by finishing the surface, so write errors can show up
        // only after this, while a PNG is written by its own call.
        cairo_surface_finish(surface);
        written = cairo_surface_status(surface);
    }
    // Released before the checks, which may throw. A drawing error is reported ahead of a write
    // error.
    cairo_surface_destroy(surface);
    check(drawn, file);
    check(written, file);
}

}  // namespace vk::logexport
