// The charts of an export in each of the three formats, read back: the PNG's size and
// pixels, the SVG through an XML parser, the PDF's text through pdftotext.
#include <cairo.h>
#include <expat.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "export/charts.h"
#include "export/export_fixture.h"

namespace vk::test {

namespace {

namespace fs = std::filesystem;

// The command goes through the shell, so callers put paths in quotes. If the pipe cannot be opened
// the result is an empty text, and a failed command is reported but what it wrote is still
// returned.
std::string output_of(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return out;
}

struct ExportCharts : ExportFixture {
    TempTree out_dir;
    void SetUp() override {
        write_files();
        // The pairs last 1.5, 2, 2.5 and 0.75 hours. SMITH has the first and the last, 2.250 hours
        // together, the figure the PDF test looks for; the C2 pair has no identification and shows
        // as "(none)". March holds 1.5 hours and April 5.25.
        log({"A103-14-199209:00:00SMITH", "**03-14-199210:30:00", "B004-02-199208:00:00JONES",
             "**04-02-199210:00:00", "C204-03-199210:00:00", "**04-03-199212:30:00",
             "A004-20-199209:00:00SMITH", "**04-20-199209:45:00"});
    }
    // Makes the chart without --what, so standard output must stay empty, and returns the path for
    // the test to read back.
    fs::path chart(const std::string& name) {
        const fs::path file = out_dir.root() / name;
        const ExportRun r = run({"--chart", file.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "") << "a chart alone writes no rows";
        return file;
    }
};

TEST_F(ExportCharts, PngOfItsSizeWithBarsDrawn) {
    const fs::path file = chart("usage.png");
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    // Cairo returns a surface in an error state, not a null pointer, when the file cannot be read,
    // so the status is checked before the size and pixels are used.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(png);
    const int height = cairo_image_surface_get_height(png);
    EXPECT_EQ(width, 1100);
    EXPECT_GT(height, 800);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    long inked = 0, bar_blue = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A row takes stride bytes, which may be more than four times the width. Copying the
            // four bytes avoids reading through a pointer of another type.
            std::uint32_t px;
            std::memcpy(&px, data + y * stride + x * 4, 4);
            // Drops the top byte, which holds alpha or nothing, so that white and the bar colour
            // compare by red, green and blue alone.
            px &= 0xFFFFFF;
            inked += px != 0xFFFFFF;
            // Only the exact colour counts; blended pixels at the edges of a bar do not.
            bar_blue += px == 0x1F77B4;
        }
    }
    cairo_surface_destroy(png);
    EXPECT_GT(inked, 20000) << "text, axes and bars drawn";
    EXPECT_GT(bar_blue, 2000) << "the bars of hours";
}

struct SvgCount {
    std::string root;
    int elements = 0;
    int shapes = 0;  // paths and rectangles
};

TEST_F(ExportCharts, SvgParsedByAnXmlParser) {
    const std::string text = slurp(chart("usage.svg"));
    SvgCount count;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &count);
    // Expat takes a plain function pointer, so the lambda captures nothing and reaches the counts
    // through the user data set above.
    XML_SetStartElementHandler(parser, [](void* user, const XML_Char* name, const XML_Char**) {
        auto* c = static_cast<SvgCount*>(user);
        // The count is compared before it goes up, so only the first element, the root, sets the
        // name.
        if (c->elements++ == 0) c->root = name;
        const std::string n = name;
        c->shapes += n == "path" || n == "rect";
    });
    // The last argument marks the text as complete, which makes an element left open an error. The
    // parser is freed only after the check, because the failure message asks it for its error
    // code.
    const auto parsed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1);
    EXPECT_EQ(parsed, XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    EXPECT_EQ(count.root, "svg");
    EXPECT_GT(count.shapes, 20);
    EXPECT_NE(text.find("width=\"1100"), std::string::npos);
}

TEST_F(ExportCharts, PdfTextHoldsTheActivityNamesAndTitles) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
    const fs::path file = chart("usage.pdf");
    // pdftotext gives the two blanks between a code and its name as one.
    const std::string text = output_of("pdftotext -enc UTF-8 '" + file.string() + "' -");
    for (const char* want :
         {"VANTORIK activity log: hours of use", "Selection: all dates, all identifications",
          "Hours per activity", "A1 LETTERS, MEMOS", "A0 WORD PROCESSING", "B0 SPREADSHEET",
          "C2 PAYROLL", "Hours per identification", "SMITH", "JONES", "(none)",
          "Hours per month, by main activity", "1992-03", "1992-04", "hours", "2.250 h"}) {
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    }
}

TEST_F(ExportCharts, TheSubtitleTellsTheSelection) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
    const fs::path file = out_dir.root() / "c.pdf";
    // Of the four pairs only A0 on 04-20 passes both tests: SMITH's other pair is in March, and
    // JONES, though in April, fails the identification filter.
    ASSERT_EQ(run({"--from", "1992-04-01", "--id", "SMITH", "--chart", file.string()}).status, 0);
    const std::string text = output_of("pdftotext -enc UTF-8 '" + file.string() + "' -");
    EXPECT_NE(text.find("04-01-92 thru the last line, identification filter \"SMITH\" (MW)"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("JONES"), std::string::npos) << "a pair outside the selection";
}

TEST_F(ExportCharts, AnEmptySelectionSaysSo) {
    const fs::path file = out_dir.root() / "empty.png";
    // Each pair in the log is from 1992, so nothing is selected, yet the run must succeed and
    // write a chart.
    ASSERT_EQ(run({"--from", "1993-01-01", "--chart", file.string()}).status, 0);
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_LT(cairo_image_surface_get_height(png), 600) << "no room kept for empty charts";
    cairo_surface_destroy(png);
}

// ID0 gets 1 hour and ID24 gets 25. The twenty largest are ID24 down to ID5 with 6 hours, and ID0
// to ID4 fall together into a 21st bar.
TEST(ChartBars, TheTwentyLargestIdentificationsAndOthers) {
    logexport::PeopleTotals people;
    for (int i = 0; i < 25; ++i) {
        const std::string line =
            "A0" + std::string("01-01-1992") + "09:00:00" + fit("ID" + std::to_string(i), 14);
        const std::string end = "**01-01-199210:00:00";
        // The hours come from the third value, not from the times in the lines, which are one hour
        // apart for each pair.
        people.add(logexport::Pair{line, end, (i + 1) * 1000});
    }
    const std::vector<logexport::Bar> bars = logexport::identification_bars(people);
    ASSERT_EQ(bars.size(), 21u);
    EXPECT_EQ(bars[0].label, "ID24");
    EXPECT_EQ(bars[0].hours, 25000);
    EXPECT_EQ(bars[19].label, "ID5");
    EXPECT_EQ(bars[20].label, "others (5)");
    EXPECT_EQ(bars[20].hours, 15000) << "1 + 2 + 3 + 4 + 5 hours";
}

}  // namespace
}  // namespace vk::test
